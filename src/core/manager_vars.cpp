#include "core/manager_vars.h"

#include <algorithm>
#include <memory>

#include "core/save_record.h"
#include "platform/content.h"

namespace hc {

namespace {

// The shared object lives for the whole process and is deliberately never freed.
ManagerVars*& SharedSlot() {
  static ManagerVars* shared = nullptr;
  return shared;
}

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& what) {
  ReadContext where;
  where.file = file;
  where.field = field;
  where.Fail(what);
}

SceneObject* FindTemplate(std::string_view name) {
  Templates& templates = Templates::Shared();
  if (SceneObject* t = templates.Find(name)) return t;
  templates.EnsureLoaded();
  return templates.Find(name);
}

// The configuration is not an object file, so its references can only name templates.
void ResolveTemplateRefs(ReadContext& ctx) {
  static constexpr std::string_view kPrefix = "template:";
  for (auto& ref : ctx.refs) {
    if (ref.path.rfind(kPrefix, 0) != 0)
      Fail(ref.file, ref.field, "expected a template reference \"template:Name\", found \"" + ref.path + "\"");
    std::string_view name = std::string_view(ref.path).substr(kPrefix.size());
    SceneObject* t = FindTemplate(name);
    if (!t) Fail(ref.file, ref.field, "no template named \"" + std::string(name) + "\"");
    ref.assign(t);
  }
  ctx.refs.clear();
}

void NeedAtLeast(size_t have, size_t want, const std::string& file, const std::string& field) {
  if (have < want)
    Fail(file, field, "needs at least " + std::to_string(want) + " entries, has " + std::to_string(have));
}

void NeedPositive(const std::vector<int>& values, const std::string& file, const std::string& field) {
  NeedAtLeast(values.size(), 1, file, field);
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] <= 0)
      Fail(file, field + "[" + std::to_string(i) + "]", "must be a positive number, is " + std::to_string(values[i]));
}

// Position of the first entry whose kind matches, or the table's size.
template <class Entry, class Kind>
size_t FirstOfKind(const std::vector<Entry>& table, Kind Entry::*member, Kind kind) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].*member == kind) return i;
  return table.size();
}

// Sound kinds the game plays; each needs a clip. The robot kind is declared but never played.
constexpr SoundType kPlayedSounds[] = {
    SoundType::BG,       SoundType::BTN01,      SoundType::Attack,       SoundType::Gatling,   SoundType::SmallLaser,
    SoundType::SuperPower, SoundType::Recover,       SoundType::BlackHole,       SoundType::SuperLaser, SoundType::Footsteps,
    SoundType::TankCannon, SoundType::ArmoredCarCannon, SoundType::HelicopterGun,   SoundType::SoldierAttack,
    SoundType::RobotAttack, SoundType::Missile,     SoundType::EnergyOrb,     SoundType::MissileBlast, SoundType::DIE,
    SoundType::MechSteps, SoundType::CoinPickedUp,   SoundType::EmptyPunch, SoundType::HeroHit};

// The level choice can pick story levels 0 to 4.
constexpr size_t kChoosableStoryLevels = 5;

// The day the sign-in panel writes: "yyyy:MM:dd".
bool IsSignDay(const std::string& d) {
  if (d.size() != 10 || d[4] != ':' || d[7] != ':') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

// What the save record writes must read back, or the next save would overwrite stored progress with
// values that cannot be read; such a configuration stops the game before anything is saved.
void ValidateSaved(const ManagerVars& v, const std::string& file) {
  if (auto fault = SaveRecordProblem(v)) Fail(file, fault->field, fault->what);
  if (!v.signConfig.signDay.empty() && !IsSignDay(v.signConfig.signDay))
    Fail(file, "signConfig.signDay", "\"" + v.signConfig.signDay + "\" is neither empty nor a day \"yyyy:MM:dd\"");
}

}  // namespace

std::string ManagerVars::ResourcePath() { return ContentRoot() + "/Manager.json"; }

int ManagerVars::PlayableMissionLevels() const {
  return static_cast<int>(std::min({missionLevelConfigs.size(), missionSystem.size(), kChoosableStoryLevels}));
}

ManagerVars ManagerVars::FromJson(const Json& document, const std::string& fileName) {
  ManagerVars vars;
  ReadContext ctx;
  ctx.file = fileName;
  try {
    ReadFieldsStrict(document, vars, ctx);
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& e) {
    throw ContentError(ctx.Where() + ": " + e.what());
  }
  ResolveTemplateRefs(ctx);
  Validate(vars, fileName);
  return vars;
}

void ManagerVars::Validate(const ManagerVars& v, const std::string& file) {
  const PlayerConfig& p = v.playerConfig;
  // The save record keeps skins 0 to 3, and the rewards and the hero choice index them.
  NeedAtLeast(p.skinInfos.size(), 4, file, "playerConfig.skinInfos");
  // The save record and the HUD's skill buttons index these.
  NeedAtLeast(p.skillInfos_Iron.size(), 5, file, "playerConfig.skillInfos_Iron");
  NeedAtLeast(p.skillInfos_Hulk.size(), 4, file, "playerConfig.skillInfos_Hulk");
  NeedAtLeast(p.skillBase_Iron.size(), 1, file, "playerConfig.skillBase_Iron");
  NeedAtLeast(p.skillBase_Hulk.size(), 1, file, "playerConfig.skillBase_Hulk");
  // They divide the HUD gauges and gate the level-ups.
  NeedPositive(p.playerLvUpNeed, file, "playerConfig.playerLvUpNeed");
  NeedPositive(p.PlayerCrimeValueLvUp, file, "playerConfig.PlayerCrimeValueLvUp");
  if (p.defcultHP <= 0) Fail(file, "playerConfig.defcultHP", "must be a positive number");
  NeedAtLeast(v.achievementInfos.size(), 3, file, "achievementInfos");
  ValidateSaved(v, file);

  // The first entry of a kind is the one used, so that entry must carry the template or clip.
  for (int kind = 1; kind <= 5; ++kind) {
    auto type = static_cast<PoolGameType>(kind);
    size_t at = FirstOfKind(v.poolObjectRes, &PoolObjectRes::poolGameType, type);
    if (at == v.poolObjectRes.size()) Fail(file, "poolObjectRes", "has no entry for " + NameOf(type));
    if (!v.poolObjectRes[at].goPool)
      Fail(file, "poolObjectRes[" + std::to_string(at) + "].goPool", "the entry for " + NameOf(type) + " has no template");
  }

  const auto& sounds = v.audioConFig.audioInfo;
  for (SoundType kind : kPlayedSounds) {
    size_t at = FirstOfKind(sounds, &AudioInfo::audioType, kind);
    if (at == sounds.size()) Fail(file, "audioConFig.audioInfo", "has no clip for sound " + NameOf(kind));
    if (!sounds[at].audioClip)
      Fail(file, "audioConFig.audioInfo[" + std::to_string(at) + "].audioClip",
           "the entry for sound " + NameOf(kind) + " has no clip");
  }

  NeedAtLeast(v.missionLevelConfigs.size(), kChoosableStoryLevels, file, "messionLevelConfigs");
  NeedAtLeast(v.missionSystem.size(), kChoosableStoryLevels, file, "messionSysetm");
  for (size_t i = 0; i < v.missionSystem.size(); ++i) {
    const auto& codes = v.missionSystem[i].missionCode;
    for (size_t k = 0; k < codes.size(); ++k)
      if (codes[k] < 0 || static_cast<size_t>(codes[k]) >= v.missionCode.size())
        Fail(file, "messionSysetm[" + std::to_string(i) + "].messionCode[" + std::to_string(k) + "]",
             "task " + std::to_string(codes[k]) + " does not exist in messionCode (" +
                 std::to_string(v.missionCode.size()) + " tasks)");
  }
  if (v.storyGameLV < 0 || static_cast<size_t>(v.storyGameLV) >= v.missionSystem.size())
    Fail(file, "storyGameLV", "is not a level of messionSysetm");
}

ManagerVars& ManagerVars::GetManagerVars() {
  ManagerVars*& shared = SharedSlot();
  if (!shared) {
    std::string path = ResourcePath();
    shared = new ManagerVars(FromJson(ReadJsonFile(path), path));
  }
  return *shared;
}

void ManagerVars::ReplaceShared(ManagerVars vars) {
  // Only what saving needs is checked: tools and tests replace the rest with partial tables on purpose.
  ValidateSaved(vars, "replaced configuration");
  ManagerVars*& shared = SharedSlot();
  if (shared) *shared = std::move(vars);
  else shared = new ManagerVars(std::move(vars));
}

}  // namespace hc
