#pragma once
// The configuration object: every authored table and asset reference of the game together with the live
// progression (coins, hit points, level, crime, unlocks, chosen mode and story level). It is loaded once
// per process from the resource "Manager" (content/Manager.json) and shared; the game changes its fields
// in place and it is never freed or reloaded.
#include <string>
#include <vector>

#include "core/config_records.h"
#include "core/tool_types.h"
#include "platform/reflect.h"

namespace hc {

class ManagerVars {
 public:
  PanelScaleConfig panelConfig;
  GameDefaultConfig gameDefaultConfig;
  SignConfig signConfig;
  PlayerConfig playerConfig;
  AudioConfig audioConFig;
  Res res;
  std::vector<AchievementInfo> achievementInfos;
  std::vector<MissionLevelConfig> missionLevelConfigs;
  std::vector<PoolObjectRes> poolObjectRes;
  std::vector<MissionSystem> missionSystem;
  std::vector<MissionCode> missionCode;
  int storyGameLV = 0;                    // index into missionSystem of the story level to play
  GameType gameType = GameType::GTA_GAME;  // the mode picked in the main menu
  HC_STRUCT(ManagerVars, panelConfig, (gameDefaultConfig, "gameDefcultConfig"), signConfig, playerConfig, audioConFig,
            res,
            achievementInfos, (missionLevelConfigs, "messionLevelConfigs"), poolObjectRes,
            (missionSystem, "messionSysetm"), (missionCode, "messionCode"), storyGameLV, gameType)

  // The shared object, loading the resource "Manager" on first use. A missing, malformed or unusable
  // file throws ContentError naming the file and the field; start-up stops there.
  static ManagerVars& GetManagerVars();

  // Reads a configuration from a parsed file and checks what the game relies on; template references
  // ("template:Name") are resolved through the shared templates. Throws ContentError.
  static ManagerVars FromJson(const Json& document, const std::string& fileName);
  // Throws ContentError naming the file and the first field that breaks what the code relies on.
  static void Validate(const ManagerVars& vars, const std::string& fileName);
  // Replaces the contents of the shared object, which keeps its address (tools and tests that run
  // with a configuration of their own). Throws ContentError, leaving the shared object as it was, if
  // the save record could not carry the new configuration.
  static void ReplaceShared(ManagerVars vars);
  // Where the resource "Manager" is read from.
  static std::string ResourcePath();

  // The entries of the level list a player can choose: each is a level the mission mode plays, one per
  // story level and at most its five scripts. The table may describe more (the authored one has seven):
  // those would only play the last level again under another name, so they are not offered.
  int PlayableMissionLevels() const;
};

}  // namespace hc
