/*
 * Pins down the text form of saved progress and the moments at which it reaches the settings
 * store. The plain tests pass ManagerVars straight through WriteSaveRecord and ReadSaveRecord:
 * groups joined by underscores, values inside a group joined by dashes, in the order skins,
 * sign-in, skills, coins with level, achievements. The SaveMomentsTest cases go through
 * GameManager instead, which reads the record when Instance() creates it and writes it on
 * SetAchive, pause, resume, quit and destruction. The manager works on the shared ManagerVars, so
 * a test that acts out a restart destroys the manager before it calls Instance() again.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/game_manager.h"
#include "core/save_record.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "small_config.h"

namespace hc::test {
namespace {

// Skin and skill flags hold isLock, so False there means owned; achievement flags hold isGet, so
// False there means not yet claimed. The third group has five flags, the flying layout, where a
// melee record has four.
constexpr const char* kExample =
    "False-True-True-True_False-2024:03:05-2_False-True-True-True-True_1500-1_False-False-False";

// The example progress: only skin 0 owned, not signed in on 5 March 2024 after two days, a flying-hero
// build with only skill 0 unlocked, 1500 coins, story levels up to 1, no achievement claimed.
ManagerVars ExampleProgress() {
  ManagerVars v = SmallConfig();
  // Selects the flying layout, so the skill group comes from skillInfos_Iron, where SmallConfig
  // leaves just entry 0 unlocked.
  v.gameDefaultConfig.isHulk = false;
  v.signConfig = {false, "2024:03:05", 2};
  v.playerConfig.coin = 1500;
  v.playerConfig.MissionMaxLevel = 1;
  return v;
}

TEST(SaveRecord, TheExampleIsWrittenAndReadBackExactly) {
  EXPECT_EQ(WriteSaveRecord(ExampleProgress()), kExample);

  // The target starts with values that differ from the example (all skins owned, all achievements
  // claimed, signed in, day count 6), so a field the reader skipped would show up when the record
  // is written again.
  ManagerVars fresh = SmallConfig();
  fresh.gameDefaultConfig.isHulk = false;
  for (auto& s : fresh.playerConfig.skinInfos) s.isLock = false;
  for (auto& a : fresh.achievementInfos) a.isGet = true;
  fresh.signConfig = {true, "", 6};
  EXPECT_TRUE(ReadSaveRecord(kExample, fresh));
  EXPECT_EQ(WriteSaveRecord(fresh), kExample);
  EXPECT_EQ(fresh.signConfig.signDay, "2024:03:05");
}

TEST(SaveRecord, MeleeAndFlyingBuildsEachKeepTheirSkillLayout) {
  // SmallConfig does not set the hero kind, and the four skill flags expected below show that its
  // default is melee.
  ManagerVars melee = SmallConfig();
  melee.playerConfig.skillInfos_Hulk[2].isLock = false;
  melee.signConfig.signDayCount = 6;
  std::string text = WriteSaveRecord(melee);
  // An empty sign-in day still takes its place between two dashes, which gives "False--6"; without
  // it the count would move into the day's position.
  EXPECT_EQ(text, "False-True-True-True_False--6_True-True-False-True_0-0_False-False-False");
  ManagerVars back = SmallConfig();
  EXPECT_TRUE(ReadSaveRecord(text, back));
  EXPECT_FALSE(back.playerConfig.skillInfos_Hulk[2].isLock);
  EXPECT_EQ(back.signConfig.signDayCount, 6);
}

// A record written by one hero kind and read by a build of the other (the player switched kinds, or a
// content update flipped the default): the skins, sign-in, coins, levels and achievements all come
// through, and the skill flags land on the kind that wrote them.
TEST(SaveRecord, ARecordOfEitherHeroKindReadsInEitherBuild) {
  // Both directions run the same checks. The skill edited is one of the writing kind, so its flag
  // can be told apart from the still locked skill of the other kind.
  for (bool writtenByMelee : {true, false}) {
    SCOPED_TRACE(writtenByMelee ? "melee record, flying build" : "flying record, melee build");
    ManagerVars played = SmallConfig();
    played.gameDefaultConfig.isHulk = writtenByMelee;
    played.playerConfig.coin = 168010;
    played.playerConfig.MissionMaxLevel = 6;
    played.playerConfig.skinInfos[2].isLock = false;
    played.achievementInfos[1].isGet = true;
    played.signConfig = {true, "2025:03:05", 4};
    if (writtenByMelee) played.playerConfig.skillInfos_Hulk[1].isLock = false;
    else played.playerConfig.skillInfos_Iron[3].isLock = false;
    const std::string text = WriteSaveRecord(played);

    ManagerVars other = SmallConfig();
    other.gameDefaultConfig.isHulk = !writtenByMelee;
    LogCapture log;
    SaveRecordRead carried;
    ASSERT_TRUE(ReadSaveRecord(text, other, &carried)) << text;
    // The text after << is evaluated only when the check fails, and then the log holds at least
    // the error that was found, so back() has a line to return.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.lines().back().text;
    EXPECT_EQ(carried.hulkSkills, writtenByMelee);
    EXPECT_EQ(other.playerConfig.coin, 168010);
    EXPECT_EQ(other.playerConfig.MissionMaxLevel, 6);
    EXPECT_FALSE(other.playerConfig.skinInfos[2].isLock);
    EXPECT_TRUE(other.achievementInfos[1].isGet);
    EXPECT_EQ(other.signConfig.signDay, "2025:03:05");
    EXPECT_EQ(other.signConfig.signDayCount, 4);
    // A melee record unlocks Hulk[1] and leaves Iron[3] locked as authored; a flying record does
    // the reverse. The reading build's own kind must not receive the other kind's flags.
    EXPECT_EQ(other.playerConfig.skillInfos_Hulk[1].isLock, !writtenByMelee);
    EXPECT_EQ(other.playerConfig.skillInfos_Iron[3].isLock, writtenByMelee);
    // The other build writes its own layout, which reads back in the first build as well.
    const std::string rewritten = WriteSaveRecord(other);
    EXPECT_NE(rewritten.find("_168010-6_"), std::string::npos) << rewritten;
    ManagerVars back = SmallConfig();
    back.gameDefaultConfig.isHulk = writtenByMelee;
    ASSERT_TRUE(ReadSaveRecord(rewritten, back));
    EXPECT_EQ(back.playerConfig.coin, 168010);
  }
}

// The surplus values are the "x" after four skill flags, the 7 after coins and level, the "extra"
// after three achievements, and a whole sixth group. Reading must still succeed, with each known
// value taken from its usual position.
TEST(SaveRecord, FlagsReadWithoutCaseOrBlanksAndExtrasAreIgnored) {
  ManagerVars v = SmallConfig();
  EXPECT_TRUE(ReadSaveRecord(" true -FALSE-True-TRUE_true-2024:01:02-3_false-False-False-False-x_99-4-7_True-true-"
                             "TRUE-extra_sixth-group",
                             v));
  EXPECT_TRUE(v.playerConfig.skinInfos[0].isLock);
  EXPECT_FALSE(v.playerConfig.skinInfos[1].isLock);
  EXPECT_TRUE(v.signConfig.isSign);
  EXPECT_FALSE(v.playerConfig.skillInfos_Hulk[3].isLock);
  EXPECT_EQ(v.playerConfig.coin, 99);
  EXPECT_EQ(v.playerConfig.MissionMaxLevel, 4);
  EXPECT_TRUE(v.achievementInfos[2].isGet);
}

TEST(SaveRecord, AShortOrBadValueStopsReadingThereAndIsLogged) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // Both records fail at value 2 of group 0: the first has two skins there, the second has "yes".
  // One pair of expectations therefore fits both.
  for (Case c : {Case{"False-True_True-2024:03:05-2_True-True-True-True_1500-1_True-True-True", "group 0 has no value 2"},
                 Case{"False-True-yes-False_True-2024:03:05-2_True-True-True-True_1500-1_True-True-True",
                      "\"yes\" is not True or False"}}) {
    ManagerVars v = SmallConfig();
    // Values are assigned as they are read, so a failed read leaves the vars partly changed. Skins
    // start unlocked to make this visible: skin 1 turns locked from the record, while skin 3 comes
    // after the bad value and keeps false.
    for (auto& s : v.playerConfig.skinInfos) s.isLock = false;
    v.playerConfig.coin = 7;
    LogCapture log;
    EXPECT_FALSE(ReadSaveRecord(c.text, v));
    EXPECT_TRUE(v.playerConfig.skinInfos[1].isLock);    // assigned before the failure
    EXPECT_FALSE(v.playerConfig.skinInfos[3].isLock);   // keeps its value
    EXPECT_FALSE(v.signConfig.isSign);
    EXPECT_EQ(v.playerConfig.coin, 7);
    EXPECT_FALSE(v.achievementInfos[0].isGet);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.text;
  }

  // The same rule inside the sign-in group: the flag and the day are already taken when "zwei"
  // fails, and the day count keeps its 0.
  ManagerVars v = SmallConfig();
  LogCapture log;
  EXPECT_FALSE(ReadSaveRecord("False-False-False-False_True-2024:03:05-zwei", v));
  EXPECT_TRUE(v.signConfig.isSign);
  EXPECT_EQ(v.signConfig.signDay, "2024:03:05");
  EXPECT_EQ(v.signConfig.signDayCount, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"zwei\" is not a whole number"));
}

// Skill levels, the worn skin's texture, the mute, shaking and tasking switches and isFinish have
// no place in the record. Each is moved off its authored value here, so any that leaked into the
// text would come back changed.
TEST(SaveRecord, RunOnlyValuesAreBackAtTheirAuthoredValuesAfterARestart) {
  ManagerVars played = SmallConfig();
  played.playerConfig.skillInfos_Hulk[0].level = 3;
  played.playerConfig.skillInfos_Iron[1].level = 2;
  played.playerConfig.nowUseMarital = "Textures/Skin_AnYing";
  played.gameDefaultConfig.isMute = true;
  played.gameDefaultConfig.isShaking = false;
  played.gameDefaultConfig.isTasking = false;
  played.achievementInfos[0].isFinish = true;

  ManagerVars restarted = SmallConfig();
  ASSERT_TRUE(ReadSaveRecord(WriteSaveRecord(played), restarted));
  EXPECT_EQ(restarted.playerConfig.skillInfos_Hulk[0].level, 0);
  EXPECT_EQ(restarted.playerConfig.skillInfos_Iron[1].level, 0);
  EXPECT_EQ(restarted.playerConfig.nowUseMarital, "");
  EXPECT_FALSE(restarted.gameDefaultConfig.isMute);
  EXPECT_TRUE(restarted.gameDefaultConfig.isShaking);
  EXPECT_TRUE(restarted.gameDefaultConfig.isTasking);
  EXPECT_FALSE(restarted.achievementInfos[0].isFinish);
}

// A dash or underscore separates values, so a negative number or a day such as "2024-03-05" would
// split into extra values when read. Lists of the wrong length would shift or shorten a group.
// Each case breaks one field, and the reported name must point at it.
TEST(SaveRecord, WhatTheRecordCannotCarryIsNamedBeforeItIsWritten) {
  struct Case {
    void (*breakIt)(ManagerVars&);
    const char* field;
  } cases[] = {
      {[](ManagerVars& v) { v.playerConfig.coin = -5; }, "playerConfig.coin"},
      {[](ManagerVars& v) { v.playerConfig.MissionMaxLevel = -1; }, "playerConfig.MessionMaxLevel"},
      {[](ManagerVars& v) { v.signConfig.signDayCount = -3; }, "signConfig.signDayCount"},
      {[](ManagerVars& v) { v.signConfig.signDay = "2024-03-05"; }, "signConfig.signDay"},
      {[](ManagerVars& v) { v.signConfig.signDay = "a_b"; }, "signConfig.signDay"},
      {[](ManagerVars& v) { v.playerConfig.skinInfos.resize(3); }, "playerConfig.skinInfos"},
      {[](ManagerVars& v) { v.playerConfig.skillInfos_Iron.resize(4); }, "playerConfig.skillInfos_Iron"},
      {[](ManagerVars& v) { v.gameDefaultConfig.isHulk = true; v.playerConfig.skillInfos_Hulk.clear(); },
       "playerConfig.skillInfos_Hulk"},
      {[](ManagerVars& v) { v.achievementInfos.pop_back(); }, "achievementInfos"},
  };
  // The untouched example has no problem, which ties each fault below to the one change its case
  // makes.
  EXPECT_FALSE(SaveRecordProblem(ExampleProgress()));
  for (const Case& c : cases) {
    // Each case starts from a new copy, so breakages do not add up.
    ManagerVars v = ExampleProgress();
    c.breakIt(v);
    auto fault = SaveRecordProblem(v);
    ASSERT_TRUE(fault) << c.field;
    EXPECT_EQ(fault->field, c.field);
  }
}

// The moments at which the game manager reads and writes the record.
class SaveMomentsTest : public CoreTest {
 protected:
  // Looked up on each call, so it follows a store that a test installs with Use.
  SettingsStore& store() { return world.Service<Preferences>().store(); }
};

// Comparing the two as record text checks the values a record carries, not the whole
// configuration.
TEST_F(SaveMomentsTest, NoRecordLeavesTheAuthoredValues) {
  GameManager::Instance();
  EXPECT_EQ(WriteSaveRecord(vars()), WriteSaveRecord(SmallConfig()));
}

TEST_F(SaveMomentsTest, CreationReadsAndSceneChangePauseAndQuitWrite) {
  store().SetString(kArchiveKey, "False-False-True-True_True-2024:03:05-6_False-True-True-True_320-2_True-False-False");
  GameManager* gm = GameManager::Instance();
  EXPECT_EQ(vars().playerConfig.coin, 320);
  EXPECT_EQ(vars().signConfig.signDayCount, 6);
  world.Tick(0.02f);  // application events reach behaviours that have started

  // One more coin before each event gives each save its own balance: 320 + 80 = 400 on pause, then
  // 401 on resume, 402 on quit and 403 on destruction. A moment that did not write would leave the
  // previous number in the store.
  gm->GetCoin(80);
  world.SetApplicationPaused(true);
  EXPECT_NE(store().GetString(kArchiveKey).find("_400-2_"), std::string::npos);
  gm->GetCoin(1);
  world.SetApplicationPaused(false);
  EXPECT_NE(store().GetString(kArchiveKey).find("_401-2_"), std::string::npos);
  gm->GetCoin(1);
  world.Quit();
  EXPECT_NE(store().GetString(kArchiveKey).find("_402-2_"), std::string::npos);
  gm->GetCoin(1);
  world.DestroySceneObjects();
  EXPECT_NE(store().GetString(kArchiveKey).find("_403-2_"), std::string::npos);
}

TEST_F(SaveMomentsTest, AnUnreadableRecordIsKeptAsideBeforeTheNextSaveReplacesIt) {
  // The coin value is -40, and its minus sign is also the separator, so the record cannot be read.
  const std::string broken = "False-False-True-True_True-2024:03:05-6_False-True-True-True_-40-2_True-False-False";
  store().SetString(kArchiveKey, broken);
  LogCapture log;
  GameManager* gm = GameManager::Instance();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is kept under \"archiveSignUnread\""));
  EXPECT_EQ(store().GetString(kUnreadArchiveKey), broken);
  // This save replaces the main record with what the shared vars now hold. The copy set aside is
  // compared again afterwards, because a later save must not touch it.
  gm->SetAchive();
  EXPECT_EQ(store().GetString(kUnreadArchiveKey), broken);
  EXPECT_EQ(store().GetString(kArchiveKey), WriteSaveRecord(vars()));
}

// The player switches hero kinds and back (or content updates flip the default twice): each scene's
// manager reads what the last one saved, and nothing is lost on the way, the skills of both kinds included.
TEST_F(SaveMomentsTest, SwitchingHeroKindsAndBackKeepsAllProgress) {
  // Set before the manager exists, so the first record is written by a melee build.
  vars().gameDefaultConfig.isHulk = true;
  GameManager* gm = GameManager::Instance();
  vars().playerConfig.coin = 168010;
  vars().playerConfig.MissionMaxLevel = 5;
  vars().playerConfig.skillInfos_Hulk[2].isLock = false;
  world.DestroyImmediate(&gm->object());  // saves

  // Iron[4] is still locked in the first flying run and is unlocked at its end. The melee run in
  // between must already see it unlocked and must pass it on to the last run, although it plays
  // the other kind.
  bool ironUnlocked = false;  // in the first flying run
  for (bool hulk : {false, true, false}) {
    SCOPED_TRACE(hulk ? "back to melee" : "to flying");
    ManagerVars::ReplaceShared(SmallConfig());  // a fresh start of the game
    vars().gameDefaultConfig.isHulk = hulk;
    LogCapture log;
    gm = GameManager::Instance();
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.lines().back().text;
    EXPECT_EQ(vars().playerConfig.coin, 168010);
    EXPECT_EQ(vars().playerConfig.MissionMaxLevel, 5);
    EXPECT_FALSE(vars().playerConfig.skillInfos_Hulk[2].isLock);
    EXPECT_EQ(vars().playerConfig.skillInfos_Iron[4].isLock, !ironUnlocked);
    // The comma makes both assignments part of the if, so a melee run changes neither.
    if (!hulk) vars().playerConfig.skillInfos_Iron[4].isLock = false, ironUnlocked = true;
    // Destroying the manager saves, and it also makes the next Instance() create a new one that
    // reads the store.
    world.DestroyImmediate(&gm->object());
  }
  // No switch may count as a failed read, which would have put a copy under this key.
  EXPECT_FALSE(store().HasKey(kUnreadArchiveKey));
}

// A store that refuses every write, as a full disk or a read-only folder does.
class RefusingStore final : public SettingsStore {
 public:
  // Reading works as usual; just the writes are refused, so a test can seed a record that the
  // manager finds but cannot replace.
  std::optional<std::string> Find(std::string_view key) override {
    auto it = values.find(std::string(key));
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool SetString(std::string_view, std::string_view) override { return false; }
  bool DeleteKey(std::string_view) override { return false; }
  // Public so that a test can fill it directly, since SetString stores nothing.
  std::map<std::string, std::string> values;
};

TEST_F(SaveMomentsTest, ASaveThatFailsIsAnErrorEveryTime) {
  auto refusing = std::make_unique<RefusingStore>();
  // Taken before the move hands ownership to Preferences; it is used below to seed and empty the
  // store.
  RefusingStore* raw = refusing.get();
  // Group 0 holds one value instead of four, so the read fails.
  raw->values[kArchiveKey] = "False_bad";
  world.Service<Preferences>().Use(std::move(refusing));
  LogCapture log;
  GameManager* gm = GameManager::Instance();
  // The unread record could not be kept aside, so nothing may write over it.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be kept aside"));
  gm->SetAchive();
  gm->SetAchive();
  EXPECT_EQ(log.Count("archiveSign: progress not saved: the stored record could not be read nor kept aside"), 2u);

  // With the record gone, the next manager has nothing unreadable to protect. Its saves get as far
  // as the store and fail with the other message.
  raw->values.clear();
  world.DestroyImmediate(&gm->object());
  GameManager* second = GameManager::Instance();
  // Drops what the old manager's destruction and the new one's creation logged, so the count
  // covers just the two saves below.
  log.Clear();
  second->SetAchive();
  second->SetAchive();
  EXPECT_EQ(log.Count("archiveSign: progress not saved: the settings store refused it"), 2u);

  // The message names the field instead of the store's refusal, so the vars are checked before the
  // store is asked to write.
  vars().playerConfig.coin = -1;  // some rule let the balance fall below 0
  second->SetAchive();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "progress not saved: playerConfig.coin is -1"));
}

}  // namespace
}  // namespace hc::test
