#include <gtest/gtest.h>

#include "enemies/i_be_damage.h"
#include "platform/behaviour.h"
#include "platform/world.h"
#include "ui/kill_tally.h"

namespace hc {
namespace {

class Dummy : public Behaviour, public IBeDamage {
 public:
  int hp = 10;
  HC_FIELDS(Dummy, hp)
  void BeAttack(int d) override { hp -= d; }
  Sequence HideHP() override { co_return; }
  void BloodShow() override {}
  void Die() override {}
  int GetHP() override { return hp; }
};

// What the player sees die is a kill; one that leaves alive, is switched off (a passer-by streamed out
// with its district, reading no hit points) or is destroyed is not.
TEST(KillTally, CountsOnlyWhatDiesInTheWorld) {
  struct Case {
    const char* what;
    void (*act)(World&, SceneObject&, Dummy&);
    int kills;
  } cases[] = {
      {"killed", [](World&, SceneObject&, Dummy& d) { d.hp = 0; }, 1},
      {"switched off reading 0", [](World&, SceneObject& o, Dummy& d) { d.hp = 0; o.SetActive(false); }, 0},
      {"destroyed", [](World& w, SceneObject& o, Dummy&) { w.DestroyImmediate(&o); }, 0},
      {"still alive", [](World&, SceneObject&, Dummy&) {}, 0},
  };
  for (const Case& c : cases) {
    World world;
    SceneObject* o = world.CreateObject("enemy");
    o->SetTag("Enemy");
    Dummy* d = o->AddBehaviour<Dummy>();
    KillTally tally;
    tally.Observe(world);
    ASSERT_EQ(tally.alive(), 1) << c.what;
    c.act(world, *o, *d);
    tally.Observe(world);
    EXPECT_EQ(tally.kills(), c.kills) << c.what;
  }
}

}  // namespace
}  // namespace hc
