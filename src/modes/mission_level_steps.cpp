/*
 * Runs the mission steps and gives the level classes their shared tools. Begin finds the board,
 * overlay and stick and decides whether the object plays at all; a MissionStart method then
 * activates the step's objects and broadcasts its text. From there Update polls timers, stick
 * totals and living enemies, and FirstPass lets a finished step through once before the board is
 * shown. NextMission moves the sequence on, while the level classes end through FinishLevel, which
 * also records progress.
 */
#include "modes/mission_level_steps.h"

#include <limits>
#include <utility>

#include "core/event_center.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "enemies/enemy_squad.h"
#include "hero/player_ctrl.h"
#include "modes/mission_rules.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/world.h"
#include "ui/run_level.h"
#include "ui/targeting_overlay.h"
#include "ui/ui_manager.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MissionLevelSteps);

namespace {

// Indexed by the step being left, so the last step needs no message.
const char* const kMoves[] = {"完成第一个任务", "完成第二个任务", "完成第三个任务",
                              "完成第四个任务", "完成第五个任务", "完成第六个任务"};

void ShowImageAtOnce(SceneObject* o) {
  if (!o) return;
  if (auto* image = o->GetBehaviour<Image>()) image->color.a = 1;
}

}  // namespace

// --- set-up --------------------------------------------------------------------------------------------

bool MissionLevelSteps::Begin(bool chosen) {
  // A board already set is kept. Otherwise the canvas child is tried first, then the panel the UI
  // manager holds for the game scene.
  if (!missionBoard) {
    SceneObject* canvas = world().FindByName("Canvas");
    SceneObject* panel = canvas ? canvas->Find("MessionPanel") : nullptr;
    if (!panel)
      if (UIManager* ui = UIManager::Instance())
        if (auto scene = ui->panelDic.find(SceneKind::GameScene); scene != ui->panelDic.end())
          if (auto it = scene->second.find(PanelType::MISSION_PANEL); it != scene->second.end()) panel = it->second.get();
    if (panel) missionBoard = panel->handle();
  }
  if (!secoundUi)
    if (auto* overlay = world().FindObjectOfType<TargetingOverlay>(true)) secoundUi = Handle<TargetingOverlay>(overlay);
  if (!_missionJoyStick01) {
    auto* hero = world().FindObjectOfType<PlayerCtrl>();
    Joystick* stick = hero ? hero->joystick.get() : nullptr;
    if (!stick) stick = world().FindObjectOfType<Joystick>();
    if (stick) _missionJoyStick01 = Handle<Joystick>(stick);
  }
  // The lookups above run even for a level that isn't chosen; disabling the behaviour here keeps
  // its Update from running.
  if (ChosenMode() != GameType::MISSION_GAME || !chosen) {
    SetEnabled(false);
    return false;
  }
  running_ = true;
  return true;
}

void MissionLevelSteps::Start() {
  if (!Begin(true)) return;
  const int lv = GameManager::Instance()->lv;
  if (lv == 0) StartLater("MessionStart_01");
  else if (lv == 1) StartLater("MessionStart_03");
}

void MissionLevelSteps::OnDestroy() {
  // The listeners capture this object, so they must be off the stick before it goes. The stick may
  // have gone first, hence the check.
  if (Joystick* stick = _missionJoyStick01.get())
    for (ListenerId id : listeners_) stick->RemoveListener(id);
  listeners_.clear();
}

void MissionLevelSteps::ListenToStick(void (MissionLevelSteps::*listener)(Vec2)) {
  Joystick* stick = _missionJoyStick01.get();
  if (!stick) {
    log::Error("{}: no movement joystick in the scene; the stick step cannot be done", object().path());
    return;
  }
  listeners_.push_back(stick->AddListener([this, listener](Vec2 v) { (this->*listener)(v); }));
}

// --- small helpers -------------------------------------------------------------------------------------

MissionLevelSettings* MissionLevelSteps::Entry(size_t k) {
  // The pointer leads into the vector, so it holds only until the list is resized. One flag serves
  // all indices: after the first missing entry is logged, later ones return null silently.
  if (k < missionLevelSettings.size()) return &missionLevelSettings[k];
  if (!std::exchange(reportedNoEntry_, true))
    log::Error("{}: messionFreeModeConfig has no entry {}; that step does nothing", object().path(), k);
  return nullptr;
}

SceneObject* MissionLevelSteps::Go(size_t k, int which) {
  MissionLevelSettings* e = Entry(k);
  if (!e) return nullptr;
  // Any number other than 1 or 2 gives the third object.
  return (which == 1 ? e->specialGo_01 : which == 2 ? e->specialGo_02 : e->specialGo_03).get();
}

EnemySquad* MissionLevelSteps::GroupOn(SceneObject* o) {
  EnemySquad* g = o ? o->GetBehaviour<EnemySquad>() : nullptr;
  if (!g && !reportedNoGroup_) {
    reportedNoGroup_ = true;
    log::Error("{}: a step's enemy group is missing (\"{}\" carries no BornEnemyGroup)", object().path(),
               o ? o->path() : std::string("none"));
  }
  return g;
}

EnemySquad* MissionLevelSteps::EntryGroup(size_t k) {
  SceneObject* holder = Go(k, 1);
  return GroupOn(holder ? holder->Find("Mession_02Enemy/Road") : nullptr);
}

bool MissionLevelSteps::GroupCleared(EnemySquad* g, bool wholeWave) const {
  if (!g) return false;
  // The step starts set isMissionStarted to false, so a whole-wave check can't pass on a squad
  // that has nobody alive because its wave hasn't begun.
  if (wholeWave && !GameManager::Instance()->isMissionStarted) return false;
  return LivingEnemies(*g) == 0;
}

bool MissionLevelSteps::CountTo(float& timer, float until) {
  // Time stops adding up once the limit is reached: with a limit of 2, a timer at 1.9 and a frame
  // of 0.2 ends at 2.1 and stays there. The same timer can then go on toward a higher limit, as
  // MechStepDone does.
  if (timer < until) timer += world().time().deltaTime;
  return timer >= until;
}

void MissionLevelSteps::Broadcast(const std::string& text) { EventCenter::Broadcast(GameEvent::MISSION_UI, text); }

void MissionLevelSteps::ShowBoard() {
  // A level that ends without FinishLevel is paid as the level it is.
  if (!levelDone_) ClearedLevel() = GameManager::Instance()->Vars().storyGameLV;
  if (SceneObject* board = missionBoard.get()) board->SetActive(true);
}

void MissionLevelSteps::PointOverlayAt(SceneObject* target) {
  // A null target stores an empty reference, which is how ClearOverlay removes the pointer.
  if (TargetingOverlay* overlay = secoundUi.get()) overlay->tartgetPos = target ? target->handle() : ObjectRef();
}

void MissionLevelSteps::ClearOverlay() { PointOverlayAt(nullptr); }

bool MissionLevelSteps::OverlayHasTarget() {
  TargetingOverlay* overlay = secoundUi.get();
  return overlay && overlay->tartgetPos.get();
}

float MissionLevelSteps::HeroDistanceTo(SceneObject* o) {
  SceneObject* hero = GameManager::Instance()->Player();
  // With the hero or the object missing the distance is infinite, so a "nearer than" test fails
  // instead of passing by accident.
  return hero && o ? Distance(hero->position(), o->position()) : std::numeric_limits<float>::infinity();
}

// Asking marks the step as passed, so callers put this last in their conditions; asked earlier, it
// would use up the pass before the step was done. An index out of range never passes.
bool MissionLevelSteps::FirstPass(int index) {
  if (index < 0 || index >= kSteps || passed_[index]) return false;
  passed_[index] = true;
  log::Info("完成第{}项任务", index);
  return true;
}

void MissionLevelSteps::FinishLevel(int unlock, int nextLevel) {
  if (levelDone_) return;
  // Set before ShowBoard, which would otherwise overwrite the cleared level with the newly chosen
  // one.
  levelDone_ = true;
  FeatureTally::Note(world(), "missionLevelCompleted");
  RaiseMissionMaxLevel(unlock);
  // Taken before the chosen level moves on. Finishing level 3 with (4, 4) records 3 as cleared and
  // then makes 4 the chosen level; a negative nextLevel leaves the choice alone.
  ClearedLevel() = GameManager::Instance()->Vars().storyGameLV;
  if (nextLevel >= 0) GameManager::Instance()->Vars().storyGameLV = nextLevel;
  ShowBoard();
}

bool MissionLevelSteps::MechStepDone(float& timer) {
  if (!CountTo(timer, kGuard)) return false;
  // Hit points are read only until the timer reaches kMechDoneAt. While the mech lives the timer
  // rests at the guard value, so the remaining wait starts at its defeat.
  if (timer < kMechDoneAt) {
    // A mech that has gone from the scene was defeated; one without hit points to read is a scene fault
    // and keeps the step waiting.
    SceneObject* mech = Go(4, 1);
    int hp = 0;
    if (mech && !ReadHP(*mech, hp)) {
      if (!std::exchange(reportedNoMech_, true))
        log::Error("{}: the mech \"{}\" has no hit points to read (no damage contract); its step cannot end",
                   object().path(), mech->path());
      return false;
    }
    if (mech && hp > 0) return false;
  }
  return CountTo(timer, kMechDoneAt);
}

// --- step starts ----------------------------------------------------------------------------------------

void MissionLevelSteps::MissionStart_01() {
  if (ChosenMode() == GameType::SIEGE_GAME) {
    object().SetActive(false);
    return;
  }
  MissionLevelSettings* e = Entry(0);
  if (!e) return;
  if (SceneObject* hint = e->specialGo_03.get()) {
    hint->SetActive(true);
    // The two stick hints share a parent: this step hides child 1, and the next one hides child 0.
    if (SceneObject* other = hint->parent() ? hint->parent()->GetChild(1) : nullptr) other->SetActive(false);
    // Loops without end until the stick listener pauses it.
    _missionTween01 = world().Service<Tweens>().LocalMoveY(*hint, 115, 0.5f).SetLoops(-1, LoopType::Restart);
  }
  if (SceneObject* o = e->specialGo_01.get()) o->SetActive(true);
  Broadcast(e->finishInfo);
  ListenToStick(&MissionLevelSteps::MissionBegin_01);
}

void MissionLevelSteps::MissionStart_02() {
  MissionLevelSettings* e = Entry(1);
  if (!e) return;
  if (SceneObject* o = e->specialGo_01.get()) o->SetActive(true);
  if (SceneObject* hint = e->specialGo_03.get()) {
    hint->SetActive(true);
    _missionTween01 = world().Service<Tweens>().LocalMoveY(*hint, -85, 0.5f).SetLoops(-1, LoopType::Restart);
    if (SceneObject* other = hint->parent() ? hint->parent()->GetChild(0) : nullptr) other->SetActive(false);
  }
  Broadcast(e->finishInfo);
  ListenToStick(&MissionLevelSteps::MissionBegin_02);
}

void MissionLevelSteps::MissionStart_03() {
  MissionLevelSettings* e = Entry(2);
  if (!e) return;
  SceneObject* holder = e->specialGo_01.get();
  // Moved while the holder has yet to be activated, so its enemies appear at the step's place.
  // Without a place object the holder stays where it was.
  if (SceneObject* at = e->specialGo_02.get(); holder && at) holder->SetPosition(at->position());
  GameManager::Instance()->isMissionStarted = false;
  if (holder) holder->SetActive(true);
  Broadcast(e->finishInfo);
}

// Shared by the steps that fight a squad under an entry's first object. The wave counts are set
// before the squad and its holder are activated, so they are in place when it starts. A missing
// squad is logged, yet the holder and the text still come up.
void MissionLevelSteps::StartGroupStep(size_t entry, SceneObject* at) {
  MissionLevelSettings* e = Entry(entry);
  if (!e) return;
  SceneObject* holder = e->specialGo_01.get();
  if (holder && at) holder->SetPosition(at->position());
  GameManager::Instance()->isMissionStarted = false;
  if (EnemySquad* g = EntryGroup(entry)) {
    SetWaveCount(*g, 0, 0);
    SetWaveCount(*g, 2, 2);
    g->object().SetActive(true);
  }
  if (holder) holder->SetActive(true);
  Broadcast(e->finishInfo);
}

void MissionLevelSteps::MissionStart_04() { StartGroupStep(3, Go(3, 2)); }

void MissionLevelSteps::MissionStart_05() {
  MissionLevelSettings* e = Entry(4);
  if (!e) return;
  SceneObject* mech = e->specialGo_01.get();
  if (mech) mech->SetActive(true);
  PointOverlayAt(mech);
  Broadcast(e->finishInfo);
}

// Entry 5's group is placed at entry 3's second object, the same spot as the step 3 group.
void MissionLevelSteps::MissionStart_06() { StartGroupStep(5, Go(3, 2)); }

void MissionLevelSteps::MissionStart_07() {
  if (MissionLevelSettings* e = Entry(6)) Broadcast(e->finishInfo);
}

// --- stick listeners ------------------------------------------------------------------------------------

void MissionLevelSteps::MissionBegin_01(Vec2 v) {
  if (v.y <= 0) return;
  MissionLevelSettings* e = Entry(0);
  if (!e) return;
  if (SceneObject* hint = e->specialGo_03.get()) hint->SetLocalPosition({0, 0, 0});
  // The tween is stopped wherever it happens to be, which is why the hint is also put back to its
  // local origin.
  _missionTween01.Pause();
  ShowImageAtOnce(e->specialGo_01.get());
  // Adds one frame's time per upward stick call and isn't reset on release, so two pushes of 0.3
  // seconds pass the 0.5 that Update asks for.
  _flyTime_01 += world().time().deltaTime;
}

void MissionLevelSteps::MissionBegin_02(Vec2 v) {
  if (v.y >= 0) return;
  MissionLevelSettings* e = Entry(1);
  if (!e) return;
  _missionTween01.Pause();
  if (SceneObject* hint = e->specialGo_03.get()) hint->SetLocalPosition({0, 0, 0});
  ShowImageAtOnce(e->specialGo_01.get());
  // Counts downward, the mirror of the first step, so Update compares it with -0.5.
  _flyTime_02 -= world().time().deltaTime;
}

// --- the seven-step sequence of the library itself ------------------------------------------------------

void MissionLevelSteps::Update() {
  auto off = [](SceneObject* o) { if (o) o->SetActive(false); };
  // A passed step stays current until NextMission is called; meanwhile FirstPass keeps its board
  // from being shown again on later frames.
  switch (missionIndex) {
    case 0:
      if (_flyTime_01 > 0.5f && FirstPass(0)) {
        ShowBoard();
        off(Go(0, 3));
      }
      break;
    case 1:
      if (_flyTime_02 < -0.5f && FirstPass(1)) {
        off(Go(1, 3));
        ShowBoard();
      }
      break;
    case 2:
      // The guard time comes first, so the squad isn't looked up or counted until it has run out.
      if (CountTo(_startTime_03, kGuard) && GroupCleared(EntryGroup(2)) && FirstPass(2)) ShowBoard();
      break;
    case 3:
      if (CountTo(_startTime_04, kGuard) && GroupCleared(EntryGroup(3)) && FirstPass(3)) ShowBoard();
      break;
    case 4:
      if (MechStepDone(_startTime_05) && FirstPass(4)) {
        off(Go(4, 1));
        if (SceneObject* after = Go(4, 2)) after->SetActive(true);
        ShowBoard();
      }
      break;
    case 5:
      if (CountTo(_startTime_06, kGuard) && GroupCleared(EntryGroup(5)) && FirstPass(5)) ShowBoard();
      break;
    case 6:
      // The last step just runs its timer: it has no pass and shows no board.
      CountTo(_startTime_07, kGuard);
      break;
    default:
      break;
  }
}

void MissionLevelSteps::NextMission() {
  // Both ends are checked because the index picks the message below, and the last step has nothing
  // after it.
  if (missionIndex < 0 || missionIndex >= kSteps - 1) return;
  log::Info(kMoves[missionIndex]);
  // The message belongs to the step being left, the switch to the one entered: from index 1 the
  // second message is logged, the index becomes 2 and MissionStart_03 runs.
  ++missionIndex;
  switch (missionIndex) {
    case 1: MissionStart_02(); break;
    case 2: MissionStart_03(); break;
    case 3: MissionStart_04(); break;
    case 4: MissionStart_05(); break;
    case 5: MissionStart_06(); break;
    case 6: MissionStart_07(); break;
    default: break;
  }
}

}  // namespace hc
