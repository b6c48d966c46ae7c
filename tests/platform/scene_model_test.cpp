/*
 * Tests the scene model: message delivery, cloning, the transform hierarchy and the search
 * functions. Small behaviours defined here act as message receivers, as reference holders and as
 * the kind being searched for. The search tests compare the world's kept answers with Walk, a
 * plain recursive pass over the roots that serves as the reference for both content and order.
 * They change the hierarchy in one way at a time and compare straight afterwards, so a mismatch
 * points at the change that caused it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {
namespace {

// Receivers of the "BeAttack" message in its two shapes.
class TakesAmount : public Behaviour {
 public:
  // Keeps the amounts themselves, so a test sees both how often the message came and with what
  // value.
  std::vector<int> got;
  HC_FIELDS(TakesAmount)
  HC_OPERATIONS(BeAttack)
  void BeAttack(int amount) { got.push_back(amount); }
};
// Shares the operation name with TakesAmount but takes no parameter, so one SendMessage can reach
// both on the same object.
class TakesNothing : public Behaviour {
 public:
  int calls = 0;
  HC_FIELDS(TakesNothing)
  HC_OPERATIONS(BeAttack)
  void BeAttack() { ++calls; }
};

TEST(Messages, TheThreeDeliveryRules) {
  World world;
  SceneObject* o = world.CreateObject("target");
  auto* amount = o->AddBehaviour<TakesAmount>();
  auto* nothing = o->AddBehaviour<TakesNothing>();

  EXPECT_TRUE(o->SendMessage("BeAttack", 7));  // an int receiver gets it, a parameterless one is called too
  EXPECT_EQ(amount->got, std::vector<int>{7});
  EXPECT_EQ(nothing->calls, 1);

  EXPECT_TRUE(o->SendMessage("BeAttack"));  // without an amount only the parameterless one hears it
  EXPECT_EQ(amount->got, std::vector<int>{7});
  EXPECT_EQ(nothing->calls, 2);

  SceneObject* onlyInt = world.CreateObject("onlyInt");
  onlyInt->AddBehaviour<TakesAmount>();
  // Capturing starts after the successful sends, so the two lines counted below come from the two
  // failing ones: an int receiver sent no amount, and an object with no receiver.
  LogCapture log;
  EXPECT_FALSE(onlyInt->SendMessage("BeAttack"));
  EXPECT_FALSE(world.CreateObject("nobody")->SendMessage("BeAttack", 3));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "BeAttack has no receiver"));
}

// A behaviour with references inside and outside its template.
class Linker : public Behaviour {
 public:
  ObjectRef inside;
  ObjectRef outside;
  Handle<TakesNothing> insideBehaviour;
  std::vector<ObjectRef> list;
  int hp = 100;
  Vec3 offset{0, 0, 0};
  // Covers a plain value, single references, a typed handle and a list, because the clone test
  // expects each of them to be carried over.
  HC_FIELDS(Linker, inside, outside, insideBehaviour, list, hp, offset)
};

TEST(Clone, RemapsInsideReferencesAndKeepsOthers) {
  World world;
  SceneObject* external = world.CreateObject("external");
  SceneObject* tpl = world.CreateObject("Soldier");
  SceneObject* bar = world.CreateObject("Bar", tpl);
  auto* barBehaviour = bar->AddBehaviour<TakesNothing>();
  auto* link = tpl->AddBehaviour<Linker>();
  link->inside = bar;
  link->outside = external;
  link->insideBehaviour = barBehaviour;
  // Mixes a child, an outsider and the template itself, so each list element has to be remapped on
  // its own.
  link->list = {bar->handle(), external->handle(), tpl->handle()};
  link->hp = 42;
  link->offset = {1, 2, 3};
  tpl->SetLocalPosition({5, 0, 0});
  bar->SetLocalPosition({0, 2, 0});

  SceneObject* copy = world.Clone(*tpl);
  EXPECT_EQ(copy->name(), "Soldier(Clone)");
  // Only the root of the copy gets the "(Clone)" suffix; children keep their names, so paths
  // inside a clone still work.
  SceneObject* copyBar = copy->Find("Bar");
  ASSERT_NE(copyBar, nullptr);
  EXPECT_NE(copyBar, bar);
  auto* l = copy->GetBehaviour<Linker>();
  EXPECT_EQ(l->inside.get(), copyBar);
  EXPECT_EQ(l->outside.get(), external);
  EXPECT_EQ(l->insideBehaviour.get(), copyBar->GetBehaviour<TakesNothing>());
  EXPECT_EQ(l->list[0].get(), copyBar);
  EXPECT_EQ(l->list[1].get(), external);
  EXPECT_EQ(l->list[2].get(), copy);
  EXPECT_EQ(l->hp, 42);
  EXPECT_EQ(l->offset, Vec3(1, 2, 3));
  // Without a given pose the copy keeps the template's: (5, 0, 0) plus the child's local (0, 2,
  // 0).
  EXPECT_EQ(copyBar->position(), Vec3(5, 2, 0));

  // Placed clone under a parent.
  SceneObject* holder = world.CreateObject("holder");
  holder->SetPosition({0, 0, 10});
  // The position is in world space: the result is (1, 1, 1) although the holder stands at z = 10.
  // Turning about the vertical axis leaves Bar's offset of 2 upwards alone, hence (1, 3, 1).
  SceneObject* placed = world.Clone(*tpl, Vec3(1, 1, 1), QuatFromEuler({0, 90, 0}), holder);
  EXPECT_EQ(placed->parent(), holder);
  EXPECT_NEAR(glm::distance(placed->position(), Vec3(1, 1, 1)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(placed->Find("Bar")->position(), Vec3(1, 3, 1)), 0, 1e-5);
}

TEST(Hierarchy, PathsTransformsAndReparenting) {
  World world;
  SceneObject* root = world.CreateObject("Mession_02Enemy");
  SceneObject* road = world.CreateObject("Road", root);
  SceneObject* lamp = world.CreateObject("Lamp", road);
  EXPECT_EQ(root->Find("Road"), road);
  EXPECT_EQ(root->Find("Road/Lamp"), lamp);
  EXPECT_EQ(root->Find("Road/Nothing"), nullptr);
  // FindByName accepts a path starting at a root or a bare name at any depth.
  EXPECT_EQ(world.FindByName("Mession_02Enemy/Road"), road);
  EXPECT_EQ(world.FindByName("Lamp"), lamp);
  EXPECT_EQ(lamp->path(), "Mession_02Enemy/Road/Lamp");
  // Lamp itself stays switched on; it drops out of the name search because its parent is off.
  road->SetActive(false);
  EXPECT_EQ(world.FindByName("Lamp"), nullptr) << "finding by name sees active objects only";
  EXPECT_EQ(root->Find("Road/Lamp"), lamp) << "paths see inactive children";
  road->SetActive(true);

  root->SetPosition({10, 0, 0});
  root->SetEulerAngles({0, 90, 0});
  // The root's turn of 90 degrees carries local +Z to world +X, so the lookup below gives 10 + 1 =
  // 11.
  road->SetLocalPosition({0, 0, 1});  // forward of the root is +X now
  EXPECT_NEAR(glm::distance(road->position(), Vec3(11, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(root->forward(), Vec3(1, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(root->right(), Vec3(0, 0, -1)), 0, 1e-5);

  road->SetParent(nullptr, true);  // keeps the world pose
  EXPECT_NEAR(glm::distance(road->position(), Vec3(11, 0, 0)), 0, 1e-5);
  // As a root, road had the local position (11, 0, 0). Keeping it under the turned parent moves
  // the object in the world, to (10, 0, -11).
  road->SetParent(root, false);  // keeps the local pose
  EXPECT_NEAR(glm::distance(road->localPosition(), Vec3(11, 0, 0)), 0, 1e-5);

  SceneObject* eye = world.CreateObject("eye");
  eye->LookAt(Vec3(0, 0, -5));
  EXPECT_NEAR(glm::distance(eye->forward(), Vec3(0, 0, -1)), 0, 1e-5);
  // LookAt left the eye turned, so its pose is reset before RotateAround is tried. A quarter turn
  // about the up axis then carries (1, 0, 0) to (0, 0, -1).
  eye->SetPosition({0, 0, 0});
  eye->SetRotation(kIdentityQuat);
  eye->SetPosition({1, 0, 0});
  eye->RotateAround(Vec3(0, 0, 0), kUp, 90);
  EXPECT_NEAR(glm::distance(eye->position(), Vec3(0, 0, -1)), 0, 1e-5);
}

TEST(Hierarchy, EulerRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 0}, {0, 270, 0}, {80, 200, 15}};
  for (const Vec3& e : cases) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    // Different angle triples can describe one rotation, so the rotations are compared first. The
    // yaw is also compared directly, which means 270 must come back as 270 and not as -90.
    EXPECT_LT(AngleBetween(QuatFromEuler(back), QuatFromEuler(e)), 1e-3f) << e.x << "," << e.y << "," << e.z;
    EXPECT_NEAR(back.y, e.y, 1e-3f);
  }
}

TEST(Finding, ByKindTagAndName) {
  World world;
  SceneObject* a = world.CreateObject("a");
  a->SetTag("Enemy");
  SceneObject* b = world.CreateObject("b", a);
  b->SetTag("Enemy");
  b->AddBehaviour<TakesNothing>();
  SceneObject* c = world.CreateObject("c");
  c->AddBehaviour<TakesAmount>();
  EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 2u);
  // Both objects carry the tag; the parent is expected because it comes first in hierarchy order.
  EXPECT_EQ(world.FindWithTag("Enemy"), a);
  EXPECT_EQ(world.FindObjectOfType<TakesAmount>(), c->GetBehaviour<TakesAmount>());
  // The search upwards begins at the object itself, so b finds its own behaviour.
  EXPECT_EQ(b->GetBehaviourInParent<TakesNothing>(), b->GetBehaviour<TakesNothing>());
  EXPECT_EQ(a->GetBehaviourInChildren<TakesNothing>(), b->GetBehaviour<TakesNothing>());
  b->SetActive(false);
  EXPECT_EQ(a->GetBehaviourInChildren<TakesNothing>(), nullptr);
  EXPECT_NE(a->GetBehaviourInChildren<TakesNothing>(true), nullptr);
  EXPECT_EQ(world.FindObjectOfType<TakesNothing>(), nullptr);
}


// The answers are kept between changes; after each kind of change they must be what a fresh walk of the
// hierarchy gives, in its order.
void Walk(SceneObject* o, std::vector<SceneObject*>& tagged, std::vector<TakesNothing*>& kinds,
          std::vector<TakesNothing*>& kindsAll, bool active) {
  // Combined on the way down, so an object that is switched on beneath an inactive parent still
  // counts as inactive.
  active = active && o->activeSelf();
  if (active && o->tag() == "Enemy") tagged.push_back(o);
  // An inactive object adds to kindsAll only, matching a search that was asked to include inactive
  // ones. An object is recorded before its children, which sets the order the world's answers must
  // have.
  for (TakesNothing* t : o->GetBehaviours<TakesNothing>()) {
    kindsAll.push_back(t);
    if (active) kinds.push_back(t);
  }
  for (SceneObject* c : o->children()) Walk(c, tagged, kinds, kindsAll, active);
}

TEST(Finding, KeptAnswersFollowEveryChange) {
  World world;
  std::vector<SceneObject*> objs;
  for (int i = 0; i < 6; ++i) {
    // Builds two chains of three: o0 > o1 > o2 and o3 > o4 > o5.
    objs.push_back(world.CreateObject("o" + std::to_string(i), i % 3 ? objs[i - 1] : nullptr));
    if (i % 2 == 0) objs.back()->SetTag("Enemy");
    objs.back()->AddBehaviour<TakesNothing>();
  }
  // Untagged and without behaviours itself, carrying a tagged child with one: moving it moves where that
  // child and its behaviour are found.
  SceneObject* holder = world.CreateObject("holder");
  SceneObject* held = world.CreateObject("held", holder);
  held->SetTag("Enemy");
  held->AddBehaviour<TakesNothing>();
  // The steps run in this order on one world and build on each other. For example, o2 goes under
  // o3 while o3 is off, so switching o3 on must bring both back into the answers.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"an untagged holder moved first", [&] { holder->SetSiblingIndex(0); }},
      {"an untagged holder re-parented", [&] { holder->SetParent(objs[5]); }},
      {"tag set", [&] { objs[1]->SetTag("Enemy"); }},
      {"tag cleared", [&] { objs[0]->SetTag("Untagged"); }},
      {"switched off", [&] { objs[3]->SetActive(false); }},
      {"re-parented under the inactive one", [&] { objs[2]->SetParent(objs[3]); }},
      {"switched on", [&] { objs[3]->SetActive(true); }},
      {"moved first among its siblings", [&] { objs[3]->SetSiblingIndex(0); }},
      {"to the root", [&] { objs[4]->SetParent(nullptr); }},
      {"a behaviour added", [&] { objs[0]->AddBehaviour<TakesNothing>(); }},
      {"a behaviour removed", [&] {
         world.Destroy(objs[1]->GetBehaviour<TakesNothing>());
         world.Tick(0.01f);
       }},
      {"an object destroyed", [&] {
         // Takes its child o2 along, so later steps must use neither pointer. o4 was moved to the
         // root earlier, which is why it is still there to be cloned.
         world.Destroy(objs[3]);
         world.Tick(0.01f);
       }},
      {"a clone made", [&] { world.Clone(*objs[4]); }},
  };
  // Asking before each change makes sure that answers are already kept when it happens; otherwise
  // the queries afterwards could be built from scratch and would prove nothing.
  for (const auto& [what, change] : changes) {
    (void)world.FindAllWithTag("Enemy");
    (void)world.FindObjectsOfType<TakesNothing>(true);
    change();
    std::vector<SceneObject*> tagged;
    std::vector<TakesNothing*> kinds, kindsAll;
    for (SceneObject* r : world.roots()) Walk(r, tagged, kinds, kindsAll, true);
    EXPECT_EQ(world.FindAllWithTag("Enemy"), tagged) << what;
    EXPECT_EQ(world.FindObjectsOfType<TakesNothing>(), kinds) << what;
    EXPECT_EQ(world.FindObjectsOfType<TakesNothing>(true), kindsAll) << what;
    EXPECT_EQ(world.FindObjectOfType<TakesNothing>(), kinds.empty() ? nullptr : kinds.front()) << what;
  }
}

// Many changes in a row, each answered from the kept lists, which are patched rather than rebuilt: every
// answer must still be the walk's.
TEST(Finding, KeptAnswersSurviveLongRunsOfChanges) {
  World world(WorldOptions{7});
  Random& rng = world.random();
  // Holds references instead of pointers because destroying an object takes its children with it;
  // get() then gives null for them, and pick skips those entries.
  std::vector<ObjectRef> objs;
  auto pick = [&]() -> SceneObject* {
    // The number of tries is limited so that a list of mostly dead entries cannot hold up the
    // loop. A null result skips the step when it is a, and means "to the root" when it is the new
    // parent b.
    for (int tries = 0; tries < 8; ++tries)
      if (SceneObject* o = objs[rng.Range(0, static_cast<int>(objs.size()))].get(); o && !o->pendingDestroy()) return o;
    return nullptr;
  };
  const char* tags[] = {"Enemy", "Car", "Enemy", "Untagged"};
  for (int i = 0; i < 40; ++i) {
    // Every fourth object is a root; the others go under a random earlier one, which already
    // exists because the index drawn is below i.
    SceneObject* parent = i > 0 && i % 4 ? objs[rng.Range(0, i)].get() : nullptr;
    SceneObject* o = world.CreateObject("o" + std::to_string(i), parent);
    o->SetTag(tags[i % 4]);
    if (i % 2) o->AddBehaviour<TakesNothing>();
    objs.push_back(o->handle());
  }
  for (int step = 0; step < 1000; ++step) {
    SceneObject* a = pick();
    SceneObject* b = pick();
    if (!a) continue;
    // The upper bound is excluded, so the draw is 0 to 6 and the default branch stands for 6,
    // split evenly between destroying and adding.
    switch (rng.Range(0, 7)) {
      case 0: a->SetParent(b); break;  // refused when b lies under a
      case 1: a->SetParent(nullptr); break;
      case 2: a->SetSiblingIndex(static_cast<size_t>(rng.Range(0, 4))); break;
      case 3: a->SetTag(tags[rng.Range(0, 4)]); break;
      case 4: a->SetActive(!a->activeSelf()); break;
      case 5:
        // Entries are not removed from objs, so this allows at most 40 clones over the whole run,
        // dead ones included.
        if (objs.size() < 80) {
          SceneObject* c = world.Clone(*a);
          objs.push_back(c->handle());
        }
        break;
      default:
        // Destroys at once, so no Tick is needed before the comparison below.
        if (rng.Range(0, 2)) world.DestroyImmediate(a);
        else a->AddBehaviour<TakesNothing>();
        break;
    }
    std::vector<SceneObject*> tagged;
    std::vector<TakesNothing*> kinds, kindsAll;
    for (SceneObject* r : world.roots()) Walk(r, tagged, kinds, kindsAll, true);
    // Stops at the first step that differs, since later mismatches could merely follow from it.
    // These queries also leave the lists filled for the next change to patch.
    ASSERT_EQ(world.FindAllWithTag("Enemy"), tagged) << "step " << step;
    ASSERT_EQ(world.FindObjectsOfType<TakesNothing>(true), kindsAll) << "step " << step;
    ASSERT_EQ(world.FindObjectsOfType<TakesNothing>(), kinds) << "step " << step;
  }
}

}  // namespace
}  // namespace hc
