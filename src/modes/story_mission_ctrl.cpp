#include "modes/story_mission_ctrl.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "core/event_center.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "enemies/enemy_squad.h"
#include "modes/mission_rules.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "ui/targeting_overlay.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(StoryMissionCtrl);

namespace {

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (;;) {
    size_t at = s.find(sep);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The first three ','-separated pieces as a position.
bool ParsePlace(std::string_view text, Vec3& out) {
  auto pieces = Split(text, ',');
  if (pieces.size() < 3) return false;
  return ParseNumber(pieces[0], out.x) && ParseNumber(pieces[1], out.y) && ParseNumber(pieces[2], out.z);
}

bool IsKill(MissionType t) {
  return t == MissionType::KillSoldiers || t == MissionType::KillJeepsAndSoldiers ||
         t == MissionType::KillTanksAndSoldiers || t == MissionType::DestroyVehicles;
}

}  // namespace

void StoryMissionCtrl::Awake() {
  // The scripted levels neither need the preparation nor expect it (it would move the hero and fill the
  // mission board), so in MISSION_GAME nothing is scheduled at all.
  if (ChosenMode() == GameType::MISSION_GAME) {
    object().SetActive(false);
    return;
  }
  Invoke("InitGameLvInfo", kPrepareAfter);
}

EnemySquad* StoryMissionCtrl::Group() const {
  SceneObject* road = object().Find("Mession_02Enemy/Road");
  return road ? road->GetBehaviour<EnemySquad>() : nullptr;
}

bool StoryMissionCtrl::PrepareTask(size_t position, const MissionCode& task, const MissionCode& first) {
  auto refuse = [&](std::string_view why) {
    log::Error("Manager.json: messionCode[{}].code_Paramer \"{}\" {}; the story level does not start", position,
               task.code_Paramer, why);
    return false;
  };
  if (IsKill(task.missionType)) {
    EnemySquad* group = Group();
    SceneObject* anchor = object().Find("Mession_02Enemy");
    if (!group || !anchor) {
      log::Error("{}: no mission group at \"Mession_02Enemy/Road\"; the story level does not start", object().path());
      return false;
    }
    auto pieces = Split(task.code_Paramer, '~');
    if (pieces.size() < group->bornEnemyConfig.size())
      return refuse(fmt::format("needs one '~'-separated count for each of the group's {} entries",
                                group->bornEnemyConfig.size()));
    std::vector<int> counts(group->bornEnemyConfig.size());
    for (size_t j = 0; j < counts.size(); ++j)
      if (!ParseNumber(pieces[j], counts[j]) || counts[j] < 0) return refuse("holds a count that is not a whole number");
    Vec3 place;
    if (!ParsePlace(first.code_Paramer, place)) {
      log::Error("Manager.json: the first task of story level {} has code_Paramer \"{}\", not the x,y,z of the "
                 "enemies' place; the story level does not start",
                 GameManager::Instance()->Vars().storyGameLV, first.code_Paramer);
      return false;
    }
    for (size_t j = 0; j < counts.size(); ++j) group->bornEnemyConfig[j].enemyCount = counts[j];
    anchor->SetLocalPosition(place);
    group->object().SetActive(true);
  } else if (task.missionType == MissionType::ReachPlace) {
    Vec3 place;
    if (!ParsePlace(task.code_Paramer, place)) return refuse("is not three ','-separated numbers x,y,z");
    if (SceneObject* marker = object().Find("Mession_01MovePos")) {
      marker->SetLocalPosition(place);
      marker->SetActive(true);
      // The place to reach gets the overlay's screen marker, with its distance.
      if (auto* overlay = world().FindObjectOfType<TargetingOverlay>(true)) overlay->tartgetPos = marker->handle();
    }
  }
  return true;
}

void StoryMissionCtrl::InitGameLvInfo() {
  GameManager* gm = GameManager::Instance();
  ManagerVars& v = gm->Vars();
  for (MissionSystem& level : v.missionSystem) level.missionComplete = 0;
  gm->isMissionStarted = false;
  if (v.missionSystem.empty()) {
    log::Error("Manager.json: messionSysetm holds no story level; the story missions do not start");
    return;
  }
  if (v.storyGameLV < 0 || v.storyGameLV >= static_cast<int>(v.missionSystem.size())) v.storyGameLV = 0;
  // The hero is not carried back to the origin here: the scene's hero spot already stands there, and a hero
  // that has set off in the first half second would jump away from its camera and the traffic around it.
  const MissionSystem& level = v.missionSystem[static_cast<size_t>(v.storyGameLV)];
  for (size_t i = 0; i < level.missionCode.size(); ++i) {
    const int at = level.missionCode[i];
    const int first = level.missionCode[0];
    const int tasks = static_cast<int>(v.missionCode.size());
    if (at < 0 || at >= tasks || first < 0 || first >= tasks) {
      log::Error("Manager.json: messionSysetm[{}].messionCode[{}] = {} is not a task; the story level does not start",
                 v.storyGameLV, i, at);
      return;
    }
    const MissionCode& task = v.missionCode[static_cast<size_t>(at)];
    msg += task.missionInfo + "\n";
    if (!PrepareTask(static_cast<size_t>(at), task, v.missionCode[static_cast<size_t>(first)])) return;
  }
  EventCenter::Broadcast(GameEvent::MISSION_UI, msg);
  missionStart = true;
}

void StoryMissionCtrl::JudgeMissionIsFinish() {
  if (!missionStart || finished_) return;
  GameManager* gm = GameManager::Instance();
  ManagerVars& v = gm->Vars();
  MissionSystem& level = v.missionSystem[static_cast<size_t>(v.storyGameLV)];
  const int count = static_cast<int>(level.missionCode.size());
  if (level.missionComplete < count) {
    const MissionCode& task = v.missionCode[static_cast<size_t>(level.missionCode[static_cast<size_t>(level.missionComplete)])];
    if (IsKill(task.missionType)) {
      EnemySquad* group = Group();
      if (group && gm->isMissionStarted && LivingEnemies(*group) == 0) ++level.missionComplete;
    } else if (task.missionType == MissionType::ReachPlace) {
      // Only the hero's arrival counts: the place is where the level's enemies stand, so a level of
      // several tasks does not skip the journey there.
      SceneObject* marker = object().Find("Mession_01MovePos");
      SceneObject* hero = gm->Player();
      if (marker && hero && Distance(hero->position(), marker->position()) < kReachDistance) {
        ++level.missionComplete;
        marker->SetActive(false);
      }
    } else if (task.missionType == MissionType::SeizeVehicle) {
      if (gm->Isdrive()) ++level.missionComplete;
    }
  }
  if (level.missionComplete < count) return;
  finished_ = true;
  FeatureTally::Note(world(), "storyMissionCompleted");
  Invoke("Finish", kFinishAfter);
  EventCenter::Broadcast(GameEvent::MISSION_UI, "Finish\n" + msg);
  // The story goes on: the next load of the game scene plays the next story level (the preparation wraps
  // past the last one).
  v.storyGameLV += 1;
}

void StoryMissionCtrl::Finish() {
  UIManager* ui = UIManager::Instance();
  if (SceneObject* panel = ui ? ui->GetPanel(SceneKind::GameScene, PanelType::MISSION_PANEL) : nullptr)
    panel->SetActive(true);
}

}  // namespace hc
