/*
 * Checks how the game's configuration is read from JSON and what it refuses. The shipped document
 * is loaded once as it stands, then once for each case with a single edit, and every edit must
 * raise a ContentError naming the file and the exact field. The shared configuration is held to
 * the save record's limits too, and a refused replacement leaves the old one in use. Unreadable
 * files are tested last, one level lower, at the JSON reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/manager_vars.h"
#include "platform/content.h"

namespace hc::test {
namespace {

// Reads the file anew on each call, so a case can edit its copy without touching the others.
Json RealDocument() { return ReadJsonFile(ManagerVars::ResourcePath()); }

TEST(ManagerVarsContent, TheShippedConfigurationLoadsAndMeetsTheGamesNeeds) {
  ManagerVars v = ManagerVars::FromJson(RealDocument(), ManagerVars::ResourcePath());
  // At least four skins are required, so content may add more; the Iron skills are checked for an
  // exact count.
  EXPECT_GE(v.playerConfig.skinInfos.size(), 4u);
  EXPECT_EQ(v.playerConfig.skinInfos[0].name, "赤焰战士");
  EXPECT_FALSE(v.playerConfig.skinInfos[0].isLock);
  EXPECT_EQ(v.playerConfig.skillInfos_Iron.size(), 5u);
  EXPECT_EQ(v.playerConfig.skillInfos_Hulk[1].skillType, SkillType::InvincibleDash);
  EXPECT_EQ(v.audioConFig.audioInfo[3].audioType, SoundType::Gatling);
  // Stops the test here if the template is absent, since the next line dereferences it.
  ASSERT_TRUE(v.poolObjectRes[0].goPool);
  EXPECT_EQ(v.poolObjectRes[0].goPool->name(), "HPCube");
  EXPECT_EQ(v.missionCode[1].missionType, MissionType::KillSoldiers);
}

// One edit to the shipped document and the field to be blamed for it. The place is written as a
// JSON pointer such as /poolObjectRes/2/goPool, while the message spells it
// poolObjectRes[2].goPool.
struct Breakage {
  const char* what;
  Json::json_pointer at;
  Json value;          // null with erase = true removes the key
  bool erase;
  const char* field;   // the field the message must name
};

class ManagerVarsBroken : public ::testing::TestWithParam<Breakage> {};

TEST_P(ManagerVarsBroken, NamesTheFileAndTheField) {
  const Breakage& b = GetParam();
  Json doc = RealDocument();
  // Every erased place is an array element, so the last part of the pointer is converted to an
  // index. The elements behind it move down by one, which is why the message names the whole array
  // and not the index.
  if (b.erase) doc[b.at.parent_pointer()].erase(std::stoul(b.at.back()));
  else doc[b.at] = b.value;
  try {
    // The path serves only as the label in messages, as the document is already parsed. It is
    // fixed here so the check below does not depend on where the content lies.
    ManagerVars::FromJson(doc, "content/Manager.json");
    // FAIL returns from the test and throws nothing, so the handler below does not see it.
    FAIL() << b.what << " was accepted";
  } catch (const ContentError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("content/Manager.json"), std::string::npos) << msg;
    // With the quotes included the whole path must match: an error about playerConfig.skinInfos[0]
    // would not pass for playerConfig.skinInfos.
    EXPECT_NE(msg.find(std::string("field \"") + b.field + "\""), std::string::npos) << msg;
  }
}

// The cases cover wrong types, unknown names, short lists, values out of range and references to
// things that do not exist. Each edit leaves the rest of the document valid, so the reported field
// can only come from that edit. A new rule in the loader needs a new line here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerVarsBroken,
    ::testing::Values(
        Breakage{"a text coin balance", "/playerConfig/coin"_json_pointer, "lots", false, "playerConfig.coin"},
        Breakage{"an unknown sound kind", "/audioConFig/audioInfo/2/audioType"_json_pointer, "打雷", false,
                 "audioConFig.audioInfo[2].audioType"},
        Breakage{"a misspelt field", "/playerConfig/coins"_json_pointer, 3, false, "playerConfig.coins"},
        Breakage{"three skins", "/playerConfig/skinInfos"_json_pointer,
        R"([{"name": "甲"}, {"name": "乙"}, {"name": "丙"}])"_json,
                 false, "playerConfig.skinInfos"},
        Breakage{"no melee skill 3", "/playerConfig/skillInfos_Hulk/3"_json_pointer, nullptr, true,
                 "playerConfig.skillInfos_Hulk"},
        Breakage{"a zero threshold", "/playerConfig/playerLvUpNeed/0"_json_pointer, 0, false,
                 "playerConfig.playerLvUpNeed[0]"},
        Breakage{"no crime thresholds", "/playerConfig/PlayerCrimeValueLvUp"_json_pointer, Json::array(), false,
                 "playerConfig.PlayerCrimeValueLvUp"},
        Breakage{"a missing template", "/poolObjectRes/2/goPool"_json_pointer, "template:NoSuchEffect", false,
                 "poolObjectRes[2].goPool"},
        Breakage{"a pool kind without template", "/poolObjectRes/4/goPool"_json_pointer, nullptr, false,
                 "poolObjectRes[4].goPool"},
        Breakage{"a pool kind without entry", "/poolObjectRes/1"_json_pointer, nullptr, true, "poolObjectRes"},
        Breakage{"a played sound without clip", "/audioConFig/audioInfo/1/audioClip"_json_pointer, nullptr, false,
                 "audioConFig.audioInfo[1].audioClip"},
        Breakage{"a played sound without entry", "/audioConFig/audioInfo/0"_json_pointer, nullptr, true,
                 "audioConFig.audioInfo"},
        Breakage{"a clip that does not exist", "/audioConFig/audioInfo/1/audioClip"_json_pointer, "无声", false,
                 "audioConFig.audioInfo[1].audioClip"},
        Breakage{"a task position that does not exist", "/messionSysetm/1/messionCode/1"_json_pointer, 99, false,
                 "messionSysetm[1].messionCode[1]"},
        Breakage{"two achievements", "/achievementInfos/2"_json_pointer, nullptr, true, "achievementInfos"},
        // Values the save record cannot carry: written, they would split and the record would not read back.
        Breakage{"a negative coin balance", "/playerConfig/coin"_json_pointer, -1, false, "playerConfig.coin"},
        Breakage{"a negative story level", "/playerConfig/MessionMaxLevel"_json_pointer, -2, false,
                 "playerConfig.MessionMaxLevel"},
        Breakage{"a negative sign-in count", "/signConfig/signDayCount"_json_pointer, -1, false,
                 "signConfig.signDayCount"},
        Breakage{"a day with hyphens", "/signConfig/signDay"_json_pointer, "2024-03-05", false, "signConfig.signDay"},
        Breakage{"a day in another form", "/signConfig/signDay"_json_pointer, "5 March", false, "signConfig.signDay"}));

TEST(ManagerVarsShared, AReplacementTheSaveRecordCannotCarryIsRefusedAndTheOldOneStays) {
  ManagerVars good;
  // These sizes are enough for a configuration to be accepted: four skins, five Iron skills, four
  // Hulk skills and three achievements. A default ManagerVars is filled up to them, and nothing is
  // read from the content.
  good.playerConfig.skinInfos.resize(4);
  good.playerConfig.skillInfos_Iron.resize(5);
  good.playerConfig.skillInfos_Hulk.resize(4);
  good.achievementInfos.resize(3);
  good.playerConfig.coin = 12;
  ManagerVars::ReplaceShared(good);
  ManagerVars fewSkins = good;
  fewSkins.playerConfig.skinInfos.resize(2);
  // A different balance tells the two configurations apart: 12 afterwards means the old one
  // survived, 99 would mean the check came after the swap.
  fewSkins.playerConfig.coin = 99;
  EXPECT_THROW(ManagerVars::ReplaceShared(fewSkins), ContentError);
  EXPECT_EQ(ManagerVars::GetManagerVars().playerConfig.coin, 12);
}

TEST(ManagerVarsFile, MissingOrMalformedFilesNameTheFile) {
  namespace fs = std::filesystem;
  // Works in the test's build directory, so the malformed file never lies beside the shipped
  // content.
  fs::path dir = fs::path(HEROCITY_TEST_BIN_DIR) / "manager_vars_file";
  fs::create_directories(dir);
  fs::path bad = dir / "Manager.json";
  // The text breaks off before its closing braces. The temporary stream is closed at the end of
  // this statement, so the file is complete on disk before it is read.
  std::ofstream(bad) << "{ \"playerConfig\": { \"coin\": 3 ";
  // Absent.json is never written, so one loop covers both a parse failure and a failure to open.
  for (const fs::path& p : {bad, dir / "Absent.json"}) {
    try {
      ReadJsonFile(p.string());
      FAIL() << p;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace hc::test
