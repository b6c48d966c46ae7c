// The report's kills: what a player saw die, by kind, whether its body lies there a while or vanishes in
// the frame it dies; what left alive is no kill.
#include <gtest/gtest.h>

#include "autoplay/kill_witness.h"
#include "enemies/i_be_damage.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc::test {
namespace {

class Body : public Behaviour, public IBeDamage {
 public:
  int HP = 100;
  HC_FIELDS(Body, HP)
  void BeAttack(int d) override { HP -= d; }
  Sequence HideHP() override { co_return; }
  void BloodShow() override {}
  void Die() override {}
  int GetHP() override { return HP; }
};

TEST(KillWitness, CountsWhatDiedByKindAndNotWhatLeftAlive) {
  World world;
  auto& witness = world.Service<autoplay::KillWitness>();
  auto enemy = [&](const char* name) {
    SceneObject* o = world.CreateObject(name);
    o->SetTag("Enemy");
    return o->AddBehaviour<Body>();
  };
  Body* soldier = enemy("Soldier(Clone)");
  Body* heli = enemy("Helicopter(Clone)");
  Body* squad = enemy("Soldier (3)");
  Body* streamed = enemy("Civilian(Clone)");
  world.Tick(0.02f);
  world.Tick(0.3f);  // all seen alive

  soldier->HP = 0;
  world.Destroy(&soldier->object(), 2);  // lies there, removed later
  heli->HP = -5;
  world.Destroy(&heli->object());  // vanishes in the frame it dies
  world.Destroy(&squad->object());  // cleared alive
  streamed->object().SetActive(false);  // its district switched off
  world.Tick(0.02f);
  for (int i = 0; i < 150; ++i) world.Tick(0.02f);  // the soldier's body goes too: still one kill

  EXPECT_EQ(witness.byKind(), (std::map<std::string, int>{{"Helicopter", 1}, {"Soldier", 1}}));
}

}  // namespace
}  // namespace hc::test
