#pragma once
// The records of the configuration object: authored tables and the live progression they carry.
// Field lists drive reading them from content; defaults are those of a freshly created record.
#include <string>
#include <vector>

#include "core/asset_names.h"
#include "core/tool_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace hc {

struct PanelScaleConfig {
  Vec2 defcultScenePex{1280, 720};  // reference screen size for scaling panels
  HC_STRUCT(PanelScaleConfig, defcultScenePex)
};

struct GameDefaultConfig {
  std::string version;
  bool isMute = false;
  bool isShaking = true;
  bool isTasking = true;  // adverts use test units; analytics summaries are marked as tests
  bool isHulk = true;     // true: the melee hero build; false: the flying gun hero. Never changed at run time
  HC_STRUCT(GameDefaultConfig, version, isMute, isShaking, isTasking, isHulk)
};

struct SignConfig {
  bool isSign = false;       // today's reward was claimed
  std::string signDay;       // "yyyy:MM:dd" of the last sign-in check
  int signDayCount = 0;      // rewards claimed so far, 0 to 6
  HC_STRUCT(SignConfig, isSign, signDay, signDayCount)
};

struct SkinInfo {
  std::string name;
  bool isLock = false;
  int coinPay = 0;
  TextureName spriteMaritalTexture;
  int bloodLevel = 0;  // ratings 0 to 10
  int attackLevel = 0;
  int speedLevel = 0;
  HC_STRUCT(SkinInfo, name, isLock, coinPay, spriteMaritalTexture, bloodLevel, (attackLevel, "fitLevel"), speedLevel)
};

struct SkillInfo {
  SkillType skillType = SkillType::EnergyBall;
  bool isLock = false;
  int level = 0;  // shown and raised by the level-up panel only; never saved
  SpriteName skillSprite;
  HC_STRUCT(SkillInfo, skillType, isLock, level, skillSprite)
};

struct PlayerConfig {
  int coin = 0;
  TextureName nowUseMarital;
  std::vector<SkinInfo> skinInfos;
  std::vector<SkillInfo> skillBase_Iron;
  std::vector<SkillInfo> skillInfos_Iron;
  std::vector<SkillInfo> skillBase_Hulk;
  std::vector<SkillInfo> skillInfos_Hulk;
  int MissionMaxLevel = 0;
  // Per-game values, reset whenever a game starts.
  int PlayerLevel = 0;
  int PlayerExp = 0;
  std::vector<int> playerLvUpNeed;
  int PlayerCrimeLv = 0;
  int PlayerCrimeValue = 0;
  std::vector<int> PlayerCrimeValueLvUp;
  int defcultHP = 0;
  int HP = 0;
  HC_STRUCT(PlayerConfig, coin, nowUseMarital, skinInfos, skillBase_Iron, skillInfos_Iron, skillBase_Hulk,
            skillInfos_Hulk, (MissionMaxLevel, "MessionMaxLevel"), PlayerLevel, PlayerExp, playerLvUpNeed,
            PlayerCrimeLv,
            PlayerCrimeValue, PlayerCrimeValueLvUp, defcultHP, HP)
};

struct AudioInfo {
  SoundType audioType = SoundType::None;
  AudioClipRef audioClip;
  HC_STRUCT(AudioInfo, audioType, audioClip)
};

struct AudioConfig {
  std::vector<AudioInfo> audioInfo;
  bool isMute = false;  // not read: the live switch is GameDefaultConfig::isMute
  float val = 1.0f;     // not read
  HC_STRUCT(AudioConfig, audioInfo, isMute, val)
};

struct EffectInfo {
  ObjectRef effect;
  SkillEffectType effectType = SkillEffectType::InvincibleDash;
  HC_STRUCT(EffectInfo, effect, effectType)
};

// Templates and assets the hero is assembled from.
struct Res {
  std::vector<EffectInfo> effectInfo;
  std::vector<SpriteName> crimeSprite;
  ObjectRef money;
  BodyMaskName avatarMask;
  ObjectRef player_2017_Trans;
  ObjectRef rocketTurnPos_Trans;
  ObjectRef wingman_Trans;
  ObjectRef yuanQiDan_Trans;
  ObjectRef fx_GroundCrack_Blast_01_Trans;
  ObjectRef fx_GroundCrack_Trans;
  ObjectRef cameraRole_Trans;
  ObjectRef onGiftSuperPower_Trans;
  ObjectRef beamSpawn_Trans;
  HC_STRUCT(Res, effectInfo, crimeSprite, money, avatarMask, player_2017_Trans, rocketTurnPos_Trans, wingman_Trans,
            yuanQiDan_Trans, fx_GroundCrack_Blast_01_Trans, fx_GroundCrack_Trans, cameraRole_Trans,
            onGiftSuperPower_Trans, beamSpawn_Trans)
};

struct AchievementInfo {
  std::string achievenmentInfo;
  bool isFinish = false;  // met in this run; never saved
  bool isGet = false;     // reward claimed
  HC_STRUCT(AchievementInfo, achievenmentInfo, isFinish, isGet)
};

struct MissionLevelConfig {
  int levelID = 0;
  std::string levelShow;
  std::string levelInfoShow;
  int rewardCount = 0;
  HC_STRUCT(MissionLevelConfig, levelID, levelShow, levelInfoShow, rewardCount)
};

struct PoolObjectRes {
  PoolGameType poolGameType = PoolGameType::NONE;
  ObjectRef goPool;
  HC_STRUCT(PoolObjectRes, poolGameType, goPool)
};

// One story level: its tasks as positions in ManagerVars::missionCode.
struct MissionSystem {
  int id = 0;
  std::vector<int> missionCode;
  int missionComplete = 0;
  std::string levelInfo;
  HC_STRUCT(MissionSystem, id, (missionCode, "messionCode"), (missionComplete, "messionComplete"), levelInfo)
};

// One story task.
struct MissionCode {
  int missionCodeId = 0;
  std::string missionInfo;
  MissionType missionType = MissionType::KillSoldiers;
  std::string code_Paramer;
  HC_STRUCT(MissionCode, (missionCodeId, "messionCodeId"), (missionInfo, "messionInfo"), (missionType, "messionType"),
            code_Paramer)
};

}  // namespace hc
