// The gun hero's weapons in the combat arena at crime level 5: the whole frame with the hero's normal
// attack, its rocket salvos at a locked tank or its full wingman escort hunting the spawned soldiers.
// Reports the cost per frame, the heap allocations per frame and per shot, and how many objects the
// weapons make and remove per second (the churn a pool would take over).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <memory>

#include "city/artical_tag.h"
#include "core/event_center.h"
#include "core/game_manager.h"
#include "core/manager_vars.h"
#include "enemies/born_enemy_system.h"
#include "enemies/exploding_projectile.h"
#include "hero/player_ctrl.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/world.h"
#include "skills/com_panion_plane_base_shotting.h"
#include "skills/player_skill_ctrl_base.h"
#include "skills/rocket_moce.h"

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
  PlayerSkillCtrlBase* skills = nullptr;
};

// `withSpecial` false: the arena and the hero without the special-skill loops (the baseline).
Arena MakeArena(SpecialSkillType special, bool withSpecial) {
  log::SetConsole(false);
  Templates::Shared().EnsureLoaded();
  ManagerVars::ReplaceShared(
      ManagerVars::FromJson(ReadJsonFile(ManagerVars::ResourcePath()), ManagerVars::ResourcePath()));
  ManagerVars::GetManagerVars().gameDefcultConfig.isHulk = false;
  EventCenter::Clear();
  Arena a;
  a.world = std::make_unique<World>(WorldOptions{7});
  World& w = *a.world;
  std::string file = ContentRoot() + "/scenes/ArenaScene.json";
  BuildObjects(ReadJsonFile(file), file, w);
  // The arena places the melee hero; the gun hero takes its spot.
  for (PlayerCtrl* placed : w.FindObjectsOfType<PlayerCtrl>(true)) w.DestroyImmediate(&placed->object());
  if (const SceneObject* iron = Templates::Shared().Find("HeroIron")) w.Clone(*iron, Vec3(0, 1.1f, 0), Quat{1, 0, 0, 0});
  GameManager* gm = GameManager::Instance();
  gm->Vars().playerConfig.defcultHP = 1 << 30;
  for (int i = 0; i < 30; ++i) w.Tick(kFrame);  // the spawner's start resets the crime level
  gm->Vars().playerConfig.PlayerCrimeLv = 5;
  SceneObject* hero = gm->Player();
  a.skills = hero ? hero->GetBehaviourInChildren<PlayerSkillCtrlBase>() : nullptr;
  if (!a.skills) return a;
  a.skills->specialSkillType = special;
  if (withSpecial) a.skills->StartSpecialSkillLoopsForNow();
  if (withSpecial && special == SpecialSkillType::火箭弹) {
    SceneObject* tank = w.CreateObject("Tank");
    tank->SetTag("Enemy");
    tank->SetPosition(hero->position() + Vec3(0, -hero->position().y, 18));
    tank->AddBehaviour<BoxCollider>([](BoxCollider& b) {
      b.size = Vec3(3, 2, 4);
      b.center = Vec3(0, 1, 0);
    });
    tank->AddBehaviour<ArticalTag>([](ArticalTag& t) { t.enemyType = ToolTypes::EnemyType::坦克; });
    tank->AddBehaviour<Armour>();
    gm->outPos = tank->handle();
  }
  for (int i = 0; i < 30 * 15; ++i) {
    w.Tick(kFrame);
  }
  return a;
}

void BM_WeaponsFrame(benchmark::State& state) {
  // 0: no special skill running, 1: rockets at a locked tank, 2: the wingman escort.
  const int mode = static_cast<int>(state.range(0));
  const auto special = mode == 2 ? SpecialSkillType::机器人 : SpecialSkillType::火箭弹;
  Arena a = MakeArena(special, mode != 0);
  if (!a.skills) {
    state.SkipWithError("the arena has no gun hero");
    return;
  }
  World& w = *a.world;
  GameManager* gm = GameManager::Instance();
  if (mode == 1) {
    // The crosshair stays on the tank (there is no overlay in the arena to move it).
    SceneObject* tank = w.FindByName("Tank");
    if (tank) gm->outPos = tank->handle();
  }
  long long shots = 0, rockets = 0;
  size_t objectsMade = 0, wingmenSeen = 0;
  const long long allocationsBefore = gAllocations.load();
  const size_t objectsBefore = w.objectCount();
  double seconds = 0;
  for (auto _ : state) {
    const size_t before = w.objectCount();
    w.Tick(kFrame);
    seconds += kFrame;
    if (w.objectCount() > before) objectsMade += w.objectCount() - before;
    wingmenSeen += gm->liaoJiList.size();
  }
  const long long allocations = gAllocations.load() - allocationsBefore;
  for (ExplodingProjectile* p : w.FindObjectsOfType<ExplodingProjectile>()) shots += p->isPlayer ? 1 : 0;
  rockets = static_cast<long long>(w.FindObjectsOfType<RocketMoce>().size());
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["objects_made_per_s"] = static_cast<double>(objectsMade) / seconds;
  state.counters["hero_shots_in_flight"] = static_cast<double>(shots);
  state.counters["rockets_alive"] = static_cast<double>(rockets);
  state.counters["wingmen_avg"] = static_cast<double>(wingmenSeen) / frames;
  state.counters["objects"] = static_cast<double>(w.objectCount());
  state.counters["object_delta"] = static_cast<double>(w.objectCount()) - static_cast<double>(objectsBefore);
}
BENCHMARK(BM_WeaponsFrame)->ArgName("special")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
