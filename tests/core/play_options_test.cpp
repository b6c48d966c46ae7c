// The language and the difficulty: where each start takes them from, what the store keeps, the string
// table's look-ups, and what a difficulty changes (normal changes nothing).
#include <gtest/gtest.h>

#include "core/play_options.h"
#include "platform/preferences.h"
#include "platform/reflect.h"
#include "platform/ui/strings.h"
#include "platform/world.h"

namespace hc {
namespace {

TEST(StringTable, FindsTextsExactlyByShapeAndPieceByPiece) {
  const StringTable table = StringTable::FromJson(
      R"({"strings": {"设置": "Settings", "第{}天": "Day {}", "清除罪恶 {}": "Clear crime {}", "Finsh": "Done:",
                       "向上推动摇杆": "Push up", "Mession Succeed": "Mission complete", "{} 秒": "{} s"}})",
      "strings.json");
  const struct {
    const char* text;
    const char* english;
  } cases[] = {
      {"设置", "Settings"},
      {"第3天", "Day 3"},
      {"第12天", "Day 12"},
      {"清除罪恶 1000", "Clear crime 1000"},
      {"5 秒", "5 s"},
      {"Finsh  向上推动摇杆", "Done:  Push up"},    // the board's composed line
      {"Finsh\n向上推动摇杆\n", "Done:\nPush up\n"},  // line by line
      {"Mession Succeed", "Mission complete"},          // authored English, typo and all, reads right
      {"+500", "+500"},                                 // no Chinese: shown as it is
      {"未知", "未知"},                                 // missing: the authored text, never nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.Translate(c.text, Language::English), c.english) << c.text;
    EXPECT_EQ(table.Translate(c.text, Language::Chinese), c.text) << c.text;
  }
  EXPECT_TRUE(table.Covers("第7天"));
  EXPECT_TRUE(table.Covers("+0"));
  EXPECT_FALSE(table.Covers("未知"));
  EXPECT_FALSE(table.Covers("Finsh  未知"));
}

TEST(StringTable, ABrokenTableNamesTheFileAndTheEntry) {
  try {
    StringTable::FromJson(R"({"strings": {"设置": 3}})", "content/ui/strings.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("content/ui/strings.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("设置"), std::string::npos) << e.what();
  }
}

TEST(StringTable, TheShippedTableLoads) { EXPECT_GT(StringTable::Shared().size(), 100u); }

TEST(DeviceLocale, ChineseForAChineseLocaleEnglishForAnyOther) {
  World world;
  auto& locale = world.Service<DeviceLocale>();
  const struct {
    const char* name;
    std::optional<Language> language;
  } cases[] = {{"zh_CN.UTF-8", Language::Chinese}, {"zh_TW", Language::Chinese}, {"en_GB.UTF-8", Language::English},
               {"de_DE.UTF-8", Language::English}, {"C", std::nullopt}, {"C.UTF-8", std::nullopt},
               {"POSIX", std::nullopt},             {"", std::nullopt}};
  for (const auto& c : cases) {
    locale.Inject(c.name);
    EXPECT_EQ(locale.Preferred(), c.language) << c.name;
  }
}

TEST(PlayOptions, TheCommandLineThenTheSavedChoiceThenTheDevice) {
  World world;
  world.Service<DeviceLocale>().Inject("en_US.UTF-8");
  auto& options = world.Service<PlayOptions>();
  SettingsStore& store = world.Service<Preferences>().store();

  options.Choose(std::nullopt, std::nullopt);  // the first run: the device's language, normal
  EXPECT_EQ(options.language(), Language::English);
  EXPECT_EQ(options.difficulty(), Difficulty::Normal);
  EXPECT_FALSE(store.HasKey(PlayOptions::kLanguageKey));  // nothing is saved until the player chooses

  options.SetLanguage(Language::Chinese);
  options.SetDifficulty(Difficulty::Easy);
  EXPECT_EQ(store.GetString(PlayOptions::kLanguageKey), "zh");
  EXPECT_EQ(store.GetString(PlayOptions::kDifficultyKey), "easy");
  options.Choose(std::nullopt, std::nullopt);  // the next start: the saved choice wins over the device
  EXPECT_EQ(options.language(), Language::Chinese);
  EXPECT_EQ(options.difficulty(), Difficulty::Easy);

  options.Choose(Language::English, Difficulty::Hard);  // --lang en --difficulty hard: this run only
  EXPECT_EQ(options.language(), Language::English);
  EXPECT_EQ(options.difficulty(), Difficulty::Hard);
  EXPECT_EQ(store.GetString(PlayOptions::kLanguageKey), "zh");
  EXPECT_EQ(store.GetString(PlayOptions::kDifficultyKey), "easy");

  store.SetString(PlayOptions::kLanguageKey, "klingon");  // an unknown saved value is passed over
  store.SetString(PlayOptions::kDifficultyKey, "insane");
  options.Choose(std::nullopt, std::nullopt);
  EXPECT_EQ(options.language(), Language::English);
  EXPECT_EQ(options.difficulty(), Difficulty::Normal);
}

TEST(PlayOptions, NormalIsTheAuthoredGameEasyAndHardScaleHitsAndForces) {
  World world;
  auto& options = world.Service<PlayOptions>();
  for (int v : {0, 1, 2, 7, 10, 50, 999}) {
    EXPECT_EQ(options.EnemyDamage(v), v);
    EXPECT_EQ(options.EnemyCount(v), v);
  }
  options.UseDifficulty(Difficulty::Easy);
  EXPECT_EQ(options.EnemyDamage(10), 5);
  EXPECT_EQ(options.EnemyDamage(1), 1);  // a hit still hurts
  EXPECT_EQ(options.EnemyCount(10), 6);
  EXPECT_EQ(options.EnemyCount(1), 1);   // a kind the table keeps is never dropped
  EXPECT_EQ(options.EnemyCount(0), 0);   // nor one it does not keep brought in
  options.UseDifficulty(Difficulty::Hard);
  EXPECT_EQ(options.EnemyDamage(10), 15);
  EXPECT_EQ(options.EnemyCount(10), 14);
  EXPECT_EQ(options.EnemyCount(0), 0);
}

}  // namespace
}  // namespace hc
