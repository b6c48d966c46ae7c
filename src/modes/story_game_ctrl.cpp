/*
 * Awake schedules InitGameLvInfo, which resets progress, picks the level and has PrepareTask parse
 * each task's text and set up the scene for it. Only if every task is accepted does messionStart
 * go up, and until then JudgeMessionIsFinish does nothing. From then on it checks one task per
 * frame, with the level's messionComplete as both the count of finished tasks and the index of the
 * current one. After the last task it schedules Finish and advances storyGameLV.
 */
#include "modes/story_game_ctrl.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "core/event_center.h"
#include "core/game_manager.h"
#include "enemies/born_enemy_group.h"
#include "modes/mission_rules.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(StoryGameCtrl);

namespace {

// Empty pieces are kept: "3~2~" gives "3", "2" and "", and an empty text gives one empty piece.
// The pieces are views into the input, so they must not outlive it.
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
  // from_chars accepts neither leading blanks nor a '+', so both are removed first: " +5 " reads
  // as 5.
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up, so "12a" is refused instead of read as 12.
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The first three ','-separated pieces as a position.
bool ParsePlace(std::string_view text, Vec3& out) {
  auto pieces = Split(text, ',');
  if (pieces.size() < 3) return false;
  return ParseNumber(pieces[0], out.x) && ParseNumber(pieces[1], out.y) && ParseNumber(pieces[2], out.z);
}

// These types share one preparation and one test: the mission group has no living enemies.
bool IsKill(MessionType t) {
  return t == MessionType::击杀普通敌人 || t == MessionType::击杀吉普车与普通敌人 ||
         t == MessionType::击杀坦克与普通敌人 || t == MessionType::摧毁车辆;
}

}  // namespace

void StoryGameCtrl::Awake() {
  // The scripted levels neither need the preparation nor expect it (it would move the hero and fill the
  // mission board), so in MISSION_GAME nothing is scheduled at all.
  if (ChosenMode() == GameType::MISSION_GAME) {
    // Being switched off also keeps Update from judging tasks.
    object().SetActive(false);
    return;
  }
  Invoke("InitGameLvInfo", kPrepareAfter);
}

BornEnemyGroup* StoryGameCtrl::Group() const {
  SceneObject* road = object().Find("Mession_02Enemy/Road");
  return road ? road->GetBehaviour<BornEnemyGroup>() : nullptr;
}

// Sets the scene up for one task, or logs why it can't and returns false. `position` serves the
// log line only. A kill task takes its counts from its own text but its place from the level's
// first task. Types without a branch here need no preparation and are accepted.
bool StoryGameCtrl::PrepareTask(size_t position, const MessionCode& task, const MessionCode& first) {
  auto refuse = [&](std::string_view why) {
    log::Error("Manager.json: messionCode[{}].code_Paramer \"{}\" {}; the story level does not start", position,
               task.code_Paramer, why);
    return false;
  };
  if (IsKill(task.messionType)) {
    BornEnemyGroup* group = Group();
    SceneObject* anchor = object().Find("Mession_02Enemy");
    if (!group || !anchor) {
      log::Error("{}: no mission group at \"Mession_02Enemy/Road\"; the story level does not start", object().path());
      return false;
    }
    auto pieces = Split(task.code_Paramer, '~');
    // Extra counts are ignored: with 2 entries, "5~3~1" sets 5 and 3, while "5" is refused.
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
    // Nothing is written until all counts and the place have parsed, so a refused task leaves the
    // group as it was.
    for (size_t j = 0; j < counts.size(); ++j) group->bornEnemyConfig[j].enemyCount = counts[j];
    // The anchor is moved before the group is switched on, so the group starts at its new place.
    anchor->SetLocalPosition(place);
    group->object().SetActive(true);
  } else if (task.messionType == MessionType::到达指定地点) {
    Vec3 place;
    if (!ParsePlace(task.code_Paramer, place)) return refuse("is not three ','-separated numbers x,y,z");
    if (SceneObject* marker = object().Find("Mession_01MovePos")) {
      marker->SetLocalPosition(place);
      marker->SetActive(true);
    }
  }
  return true;
}

void StoryGameCtrl::InitGameLvInfo() {
  GameManager* gm = GameManager::Instance();
  ManagerVars& v = gm->Vars();
  // Progress lives in the shared configuration, so counts from an earlier play have to be cleared.
  for (MessionSysetm& level : v.messionSysetm) level.messionComplete = 0;
  gm->isStaratMession = false;
  if (v.messionSysetm.empty()) {
    log::Error("Manager.json: messionSysetm holds no story level; the story missions do not start");
    return;
  }
  // With 3 levels, a storyGameLV of 3 starts again at 0.
  if (v.storyGameLV < 0 || v.storyGameLV >= static_cast<int>(v.messionSysetm.size())) v.storyGameLV = 0;
  // The hero is not carried back to the origin here: the scene's hero spot already stands there, and a hero
  // that has set off in the first half second would jump away from its camera and the traffic around it.
  const MessionSysetm& level = v.messionSysetm[static_cast<size_t>(v.storyGameLV)];
  for (size_t i = 0; i < level.messionCode.size(); ++i) {
    const int at = level.messionCode[i];
    // Reading entry 0 inside the loop is sound for an empty level, since the loop then never runs.
    const int first = level.messionCode[0];
    const int tasks = static_cast<int>(v.messionCode.size());
    if (at < 0 || at >= tasks || first < 0 || first >= tasks) {
      log::Error("Manager.json: messionSysetm[{}].messionCode[{}] = {} is not a task; the story level does not start",
                 v.storyGameLV, i, at);
      // Leaving here keeps messionStart false, so nothing is judged.
      return;
    }
    const MessionCode& task = v.messionCode[static_cast<size_t>(at)];
    msg += task.messionInfo + "\n";
    if (!PrepareTask(static_cast<size_t>(at), task, v.messionCode[static_cast<size_t>(first)])) return;
  }
  EventCenter::Broadcast(EventCentType::MESSION_UI, msg);
  // The flag goes up last, because judging relies on the level and task indices checked above.
  messionStart = true;
}

void StoryGameCtrl::JudgeMessionIsFinish() {
  // finished_ also guards the lookup below: once a level is done, storyGameLV has moved on and may
  // lie past the last level.
  if (!messionStart || finished_) return;
  GameManager* gm = GameManager::Instance();
  ManagerVars& v = gm->Vars();
  MessionSysetm& level = v.messionSysetm[static_cast<size_t>(v.storyGameLV)];
  const int count = static_cast<int>(level.messionCode.size());
  if (level.messionComplete < count) {
    // With messionComplete at 1 the second task is current; the tasks before it are not looked at
    // again.
    const MessionCode& task = v.messionCode[static_cast<size_t>(level.messionCode[static_cast<size_t>(level.messionComplete)])];
    if (IsKill(task.messionType)) {
      BornEnemyGroup* group = Group();
      // An empty group alone proves nothing, as it may not have spawned yet; isStaratMession,
      // cleared during preparation, must be true as well.
      if (group && gm->isStaratMession && LivingEnemies(*group) == 0) ++level.messionComplete;
    } else if (task.messionType == MessionType::到达指定地点) {
      // Only the hero's arrival counts: the place is where the level's enemies stand, so a level of
      // several tasks does not skip the journey there.
      SceneObject* marker = object().Find("Mession_01MovePos");
      SceneObject* hero = gm->Player();
      if (marker && hero && Distance(hero->position(), marker->position()) < kReachDistance) {
        ++level.messionComplete;
        marker->SetActive(false);
      }
    } else if (task.messionType == MessionType::抢夺目标点车辆) {
      if (gm->Isdrive()) ++level.messionComplete;
    }
  }
  // A level without tasks has a count of 0 and passes here at the first judgement.
  if (level.messionComplete < count) return;
  finished_ = true;
  Invoke("Finish", kFinishAfter);
  EventCenter::Broadcast(EventCentType::MESSION_UI, "Finish\n" + msg);
  // The story goes on: the next load of the game scene plays the next story level (the preparation wraps
  // past the last one).
  v.storyGameLV += 1;
}

void StoryGameCtrl::Finish() {
  // Without a UI manager or a panel, nothing is shown.
  UIManager* ui = UIManager::Instance();
  if (SceneObject* panel = ui ? ui->GetPanel(ScenceType::GAME_Scence, PanelType::MESSION_PANEL) : nullptr)
    panel->SetActive(true);
}

}  // namespace hc
