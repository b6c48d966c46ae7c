// The gun hero's weapons in the combat arena at crime level 5: the whole frame with the hero's normal
// attack, its rocket salvos at a locked tank or its full wingman escort hunting the spawned soldiers.
// Reports the cost per frame, the heap allocations per frame and per shot, and how many objects the
// weapons make and remove per second (the churn a pool would take over).
#include <benchmark/benchmark.h>

#include "arena_world.h"

#include "allocation_counter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "city/target_marker.h"
#include "core/event_center.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "enemies/enemy_spawner.h"
#include "enemies/exploding_projectile.h"
#include "hero/player_ctrl.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/world.h"
#include "skills/wingman_ctrl.h"
#include "skills/skill_controller.h"
#include "skills/homing_rocket.h"
#include "ui/targeting_overlay.h"

namespace {

using namespace hc;

constexpr float kFrame = 1.0f / 30;

// Takes the rockets' and wingmen's hits without dying, so the fight is the same on every frame.
class Armour : public Behaviour {
 public:
  HC_FIELDS(Armour)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int) {}
};

struct Arena {
  std::unique_ptr<World> world;
  SkillController* skills = nullptr;
};

// The modes: the hero idle (nothing locked), its normal attack at a locked armoured target, the attack plus
// rocket salvos at it (it carries a tank's marker), the attack plus the wingman escort.
enum Mode { kIdle = 0, kNormalAttack = 1, kRockets = 2, kWingmen = 3 };

// `quiet`: the spawner asks for no enemies, so the frame holds the hero's weapons and the world alone and
// what a shot costs stands out from the soldiers' own fire.
Arena MakeArena(Mode mode, bool quiet) {
  log::SetConsole(false);
  Arena a;
  a.world = MakeArenaWorld([](ManagerVars& v) { v.gameDefaultConfig.isHulk = false; });
  World& w = *a.world;
  if (quiet)
    for (EnemySpawner* spawner : w.FindObjectsOfType<EnemySpawner>())
      for (CrimeLevelForce& level : spawner->enemysInfo.bornEnemyInfo)
        for (SpawnKindEntry& kind : level.bornE) kind.enemyTypeIndex = 0;
  // The arena places the melee hero; the gun hero takes its spot.
  for (PlayerCtrl* placed : w.FindObjectsOfType<PlayerCtrl>(true)) w.DestroyImmediate(&placed->object());
  if (const SceneObject* iron = Templates::Shared().Find("HeroIron")) w.Clone(*iron, Vec3(0, 1.1f, 0), Quat{1, 0, 0, 0});
  // The crosshair is held on the bench's own target.
  for (TargetingOverlay* overlay : w.FindObjectsOfType<TargetingOverlay>()) overlay->SetEnabled(false);
  GameManager* gm = GameManager::Instance();
  gm->Vars().playerConfig.defcultHP = 1 << 30;
  for (int i = 0; i < 30; ++i) w.Tick(kFrame);  // the spawner's start resets the crime level
  gm->Vars().playerConfig.PlayerCrimeLv = 5;
  SceneObject* hero = gm->Player();
  a.skills = hero ? hero->GetBehaviourInChildren<SkillController>() : nullptr;
  if (!a.skills) return a;
  a.skills->specialSkillType = mode == kWingmen ? SpecialSkillType::Robot : SpecialSkillType::Rocket;
  if (mode != kIdle) {
    SceneObject* target = w.CreateObject("Target");
    target->SetTag("Enemy");
    target->SetPosition(Vec3(0, 0, 18));  // down the street ahead of the hero
    target->AddBehaviour<BoxCollider>([](BoxCollider& b) {
      b.size = Vec3(3, 2, 4);
      b.center = Vec3(0, 1, 0);
    });
    target->AddBehaviour<TargetMarker>([&](TargetMarker& t) {
      t.enemyType = mode == kRockets ? ToolTypes::EnemyKind::Tank : ToolTypes::EnemyKind::Soldier;
      t.PosUIOff = Vec3(0, 1, 0);
    });
    target->AddBehaviour<Armour>();
  }
  for (int i = 0; i < 30 * 15; ++i) {
    if (SceneObject* t = w.FindByName("Target")) gm->outPos = t->handle();
    w.Tick(kFrame);
  }
  return a;
}

void BM_WeaponsFrame(benchmark::State& state) {
  const auto mode = static_cast<Mode>(state.range(0));
  Arena a = MakeArena(mode, state.range(1) != 0);
  if (!a.skills) {
    state.SkipWithError("the arena has no gun hero");
    return;
  }
  World& w = *a.world;
  GameManager* gm = GameManager::Instance();
  // The crosshair stays on the target (the arena has no overlay to move it).
  ObjectRef target = w.FindByName("Target") ? w.FindByName("Target")->handle() : ObjectRef();
  // The hero's bullets counted so far, with the age each had when last seen: the pool hands the same
  // object out again, so a bullet seen younger than before is a new shot.
  std::vector<std::pair<ObjectRef, float>> seen;
  long long shots = 0, allocations = 0;
  size_t objectsMade = 0, wingmenSeen = 0;
  double seconds = 0;
  if (AllocationSites::Wanted()) AllocationSites::Start();
  for (auto _ : state) {
    gm->outPos = target;
    const size_t before = w.objectCount();
    const long long a0 = gAllocations.load();
    w.Tick(kFrame);
    allocations += gAllocations.load() - a0;
    seconds += kFrame;
    state.PauseTiming();
    if (w.objectCount() > before) objectsMade += w.objectCount() - before;
    wingmenSeen += gm->wingmanList.size();
    AllocationSites::Stop();
    std::erase_if(seen, [](const auto& e) { return !e.first; });
    for (ExplodingProjectile* p : w.FindObjectsOfType<ExplodingProjectile>()) {
      if (!p->isPlayer || p->object().layer() == WingmanCtrl::kShotLayer) continue;
      ObjectRef r = p->object().handle();
      auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == r; });
      if (it == seen.end()) {
        seen.emplace_back(r, p->timer);
        ++shots;
      } else {
        if (p->timer <= it->second) ++shots;
        it->second = p->timer;
      }
    }
    if (AllocationSites::Wanted()) AllocationSites::Start();
    state.ResumeTiming();
  }
  AllocationSites::Print(25, state.iterations());
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["hero_shots_per_s"] = static_cast<double>(shots) / seconds;
  state.counters["allocs_per_shot"] = shots ? static_cast<double>(allocations) / static_cast<double>(shots) : 0;
  state.counters["objects_made_per_s"] = static_cast<double>(objectsMade) / seconds;
  state.counters["rockets_alive"] = static_cast<double>(w.FindObjectsOfType<HomingRocket>().size());
  state.counters["wingmen_avg"] = static_cast<double>(wingmenSeen) / frames;
  state.counters["objects"] = static_cast<double>(w.objectCount());
}
BENCHMARK(BM_WeaponsFrame)->ArgNames({"mode", "quiet"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
