// The kills a player sees: what died, by kind, whether its body lies there a while or vanishes in the frame
// it dies; what left alive (cleared, switched off, destroyed) is no kill.
#include <gtest/gtest.h>

#include "enemies/damageable.h"
#include "platform/behaviour.h"
#include "platform/world.h"
#include "ui/kill_tally.h"

namespace hc {
namespace {

class Body : public Behaviour, public Damageable {
 public:
  int HP = 100;
  HC_FIELDS(Body, HP)
  void BeAttack(int d) override { HP -= d; }
  Sequence HideHP() override { co_return; }
  void BloodShow() override {}
  void Die() override {}
  int GetHP() override { return HP; }
};

TEST(KillTally, CountsWhatDiedByKindAndNotWhatLeftAlive) {
  World world;
  auto& tally = world.Service<KillTally>();
  auto enemy = [&](const char* name) {
    SceneObject* o = world.CreateObject(name);
    o->SetTag("Enemy");
    return o->AddBehaviour<Body>();
  };
  Body* soldier = enemy("Soldier(Clone)");
  Body* heli = enemy("Helicopter(Clone)");
  Body* squad = enemy("Soldier (3)");
  Body* streamed = enemy("Civilian(Clone)");
  Body* destroyed = enemy("Tank(Clone)");
  world.Tick(0.02f);
  EXPECT_EQ(tally.alive(), 5);

  soldier->HP = 0;
  world.Destroy(&soldier->object(), 2);  // lies there, removed later
  heli->HP = -5;
  world.Destroy(&heli->object());  // vanishes in the frame it dies
  world.Destroy(&squad->object());  // cleared alive
  streamed->HP = 0;
  streamed->object().SetActive(false);  // its district switched off: reads no hit points, left alive
  world.DestroyImmediate(&destroyed->object());
  world.Tick(0.02f);
  for (int i = 0; i < 150; ++i) world.Tick(0.02f);  // the soldier's body goes too: still one kill

  EXPECT_EQ(tally.byKind(), (std::map<std::string, int>{{"Helicopter", 1}, {"Soldier", 1}}));
  EXPECT_EQ(tally.kills(), 2);
  EXPECT_EQ(tally.alive(), 0);
}

// Born and killed within a frame or two: seen alive at one frame's end, dead at the next.
TEST(KillTally, CountsAnEnemyKilledTheFrameAfterItCame) {
  World world;
  auto& tally = world.Service<KillTally>();
  world.Tick(0.02f);
  SceneObject* o = world.CreateObject("Soldier(Clone)");
  o->SetTag("Enemy");
  Body* b = o->AddBehaviour<Body>();
  world.Tick(0.02f);
  b->HP = 0;
  world.Destroy(o);
  world.Tick(0.02f);
  EXPECT_EQ(tally.kills(), 1);
}

}  // namespace
// The kind is the object's name without its clone marks; a mission's own enemy counts as its kind.
TEST(KillTally, NamesTheKindFromTheObject) {
  World world;
  const std::pair<const char*, const char*> cases[] = {
      {"Soldier(Clone)", "Soldier"}, {"Tank (3)", "Tank"}, {"MissionMech", "Mech"}, {"Mission", "Mission"}, {"", "unnamed"}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(KillTally::KindOf(*world.CreateObject(name)), kind) << name;
}

}  // namespace hc
