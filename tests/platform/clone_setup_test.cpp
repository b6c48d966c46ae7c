// A spawner sets up what it makes before the made thing wakes: clones and added behaviours alike.
#include <gtest/gtest.h>

#include "platform/world.h"

namespace hc {
namespace {

// Records the speed it sees at each wake-up call, which shows whether the setup ran before or
// after.
class Walker : public Behaviour {
 public:
  float speed = 1;
  ObjectRef route;
  HC_FIELDS(Walker, speed, route)
  void Awake() override { seen.push_back("Awake " + std::to_string(static_cast<int>(speed))); }
  void OnEnable() override { seen.push_back("OnEnable " + std::to_string(static_cast<int>(speed))); }
  // Left out of HC_FIELDS, unlike speed and route, which the clones are expected to carry over.
  std::vector<std::string> seen;
};

TEST(CloneSetupTest, SetupRunsBeforeTheCloneWakes) {
  World templates({.dormant = true});
  SceneObject* tpl = templates.CreateObject("Soldier");
  tpl->AddBehaviour<Walker>();
  SceneObject* tplChild = templates.CreateObject("Eyes", tpl);
  // Points inside the template's own tree, so a correct clone must point to its own Eyes and not
  // to the template's.
  tpl->GetBehaviour<Walker>()->route = tplChild->handle();

  World world;
  SceneObject* road = world.CreateObject("Road");
  // Each entry pairs a way of cloning with the exact calls expected; an empty list means that the
  // clone has not woken.
  struct Case {
    const char* what;
    std::function<SceneObject*()> make;
    std::vector<std::string> seen;
  } cases[] = {
      {"plain clone wakes with the template's values", [&] { return world.Clone(*tpl); }, {"Awake 1", "OnEnable 1"}},
      {"configured clone wakes with the spawner's values",
       [&] { return world.Clone(*tpl, [](SceneObject& c) { c.GetBehaviour<Walker>()->speed = 5; }); },
       {"Awake 5", "OnEnable 5"}},
      {"configured clone with a pose",
       [&] {
         return world.Clone(*tpl, Vec3{1, 2, 3}, kIdentityQuat, [](SceneObject& c) {
           c.GetBehaviour<Walker>()->speed = 4;
         });
       },
       {"Awake 4", "OnEnable 4"}},
      {"inactive clone does not wake", [&] { return world.Clone(*tpl, [](SceneObject& c) { c.SetActive(false); }); },
       {}},
  };
  for (const Case& c : cases) {
    SceneObject* made = c.make();
    Walker* w = made->GetBehaviour<Walker>();
    EXPECT_EQ(w->seen, c.seen) << c.what;
    EXPECT_EQ(w->route.get(), made->Find("Eyes")) << c.what << ": references inside the copy still point into it";
  }
  // The inactive one wakes, configured, when the spawner switches it on.
  SceneObject* idle = world.Clone(*tpl, [&](SceneObject& c) {
    c.SetActive(false);
    // Road lies outside the copied tree, and the route set here must survive the later wake-up.
    c.GetBehaviour<Walker>()->route = road->handle();
  });
  // Set after Clone has returned but before activation, so waking still sees 7.
  idle->GetBehaviour<Walker>()->speed = 7;
  idle->SetActive(true);
  EXPECT_EQ(idle->GetBehaviour<Walker>()->seen, (std::vector<std::string>{"Awake 7", "OnEnable 7"}));
  EXPECT_EQ(idle->GetBehaviour<Walker>()->route.get(), road);
}

TEST(CloneSetupTest, AddBehaviourWithSetupSetsFieldsBeforeAwake) {
  World world;
  SceneObject* o = world.CreateObject("o");
  SceneObject* seenObject = nullptr;
  Walker* w = o->AddBehaviour<Walker>([&](Walker& b) {
    b.speed = 9;
    // The behaviour already belongs to its object when the setup runs, so a setup may use
    // object().
    seenObject = &b.object();
  });
  EXPECT_EQ(w->seen, (std::vector<std::string>{"Awake 9", "OnEnable 9"}));
  EXPECT_EQ(seenObject, o);
  // A second Walker on the same object, added without a setup, wakes with the default speed of 1
  // and not the 9 given to the first.
  EXPECT_EQ(o->AddBehaviour<Walker>()->seen, (std::vector<std::string>{"Awake 1", "OnEnable 1"}));
}

}  // namespace
}  // namespace hc
