/*
 * Checks the order in which a World calls a behaviour's callbacks, from attaching it through ticks
 * to its destruction, and when handles to destroyed things go empty. A Recorder appends each
 * callback to the vector behind gEvents, which the fixture owns, and Take empties that vector so
 * each expectation sees only the events since the last one. A Recorder's hook runs inside the
 * callback, which lets a test create or destroy objects in the middle of a frame.
 */
#include <gtest/gtest.h>

#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {
namespace {

std::vector<std::string>* gEvents = nullptr;

// Records every callback as "<name>.<callback>".
class Recorder : public Behaviour {
 public:
  std::string label = "r";
  // Runs after the event is recorded, so whatever the hook causes is listed after the callback
  // that caused it.
  std::function<void(Recorder&, const std::string&)> hook;
  HC_FIELDS(Recorder, label)

  void Note(const std::string& what) {
    if (gEvents) gEvents->push_back(label + "." + what);
    if (hook) hook(*this, what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents = &events; }
  // The world member outlives TearDown, so with the pointer cleared any callbacks from its
  // destruction go unrecorded.
  void TearDown() override { gEvents = nullptr; }
  Recorder* Make(const std::string& label, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(label, parent);
    // Set the label before attaching so Awake is recorded under it.
    auto b = std::make_unique<Recorder>();
    b->label = label;
    return static_cast<Recorder*>(o->AddBehaviour(std::move(b)));
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
  World world;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsInEngineOrder) {
  Make("a");
  // Attaching alone runs Awake and OnEnable; Start waits for the first tick.
  EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable"}));
  world.Tick(0.02f);
  EXPECT_EQ(Take(), (Events{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  world.Tick(0.01f);  // not a whole fixed step
  EXPECT_EQ(Take(), (Events{"a.Update", "a.LateUpdate"}));
  world.Tick(0.05f);  // two and a half fixed steps with the carried 0.01
  // 0.05 s plus the carried 0.01 s is 0.06 s, three fixed steps of 0.02 s, and all three run
  // before the single Update.
  EXPECT_EQ(Take(), (Events{"a.FixedUpdate", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, CreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Recorder* a = Make("a");
  // Without this flag each later Update of a would make another b.
  bool spawned = false;
  a->hook = [&](Recorder&, const std::string& what) {
    if (what == "Update" && !spawned) {
      spawned = true;
      Make("b");
    }
  };
  Take();
  world.Tick(0.005f);
  // b awakes inside a's Update but gets no Start, Update or LateUpdate in that frame. Two ticks of
  // 0.005 s stay below a fixed step, so no FixedUpdate appears.
  EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  world.Tick(0.005f);
  EXPECT_EQ(Take(), (Events{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedDuringItsOwnStartNeverUpdates) {
  Recorder* a = Make("a");
  a->hook = [](Recorder& r, const std::string& what) {
    if (what == "Start") r.world().Destroy(&r.object());
  };
  // Taken before the tick, because a dangles once its object is destroyed.
  ObjectRef ref = a->object().handle();
  Take();
  world.Tick(0.01f);
  EXPECT_EQ(Take(), (Events{"a.Start", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ActiveFlagAndEnabledFlag) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", &parent->object());
  world.Tick(0.01f);
  Take();

  parent->object().SetActive(false);
  EXPECT_EQ(Take(), (Events{"p.OnDisable", "c.OnDisable"}));
  EXPECT_TRUE(child->object().activeSelf());
  EXPECT_FALSE(child->object().activeInHierarchy());
  world.Tick(0.01f);
  EXPECT_TRUE(Take().empty());

  // Disabling the child while its object is inactive records nothing, and the flag then keeps it
  // silent when the parent comes back.
  child->SetEnabled(false);
  parent->object().SetActive(true);
  EXPECT_EQ(Take(), (Events{"p.OnEnable"}));
  child->SetEnabled(true);
  EXPECT_EQ(Take(), (Events{"c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  SceneObject* o = world.CreateObject("x");
  o->SetActive(false);
  auto b = std::make_unique<Recorder>();
  b->label = "x";
  o->AddBehaviour(std::move(b));
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (Events{"x.Awake", "x.OnEnable"}));
}

TEST_F(LifecycleTest, PauseResumeAndQuit) {
  Make("a");
  world.Tick(0.01f);
  Take();
  Make("fresh");  // not started yet: it hears them too
  Take();
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  world.Quit();
  EXPECT_EQ(Take(), (Events{"a.Pause", "fresh.Pause", "a.Resume", "fresh.Resume", "a.Quit", "fresh.Quit"}));
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(LifecycleTest, DelayedDestructionAndHandles) {
  Recorder* a = Make("a");
  Recorder* kid = Make("kid", &a->object());
  ObjectRef obj = a->object().handle();
  ObjectRef kidRef = kid->object().handle();
  Handle<Recorder> beh = a->handle<Recorder>();
  world.Destroy(&a->object(), 1.0f);
  world.Destroy(&a->object(), 3.0f);  // the earlier request wins
  // 49 ticks of 0.02 s reach 0.98 s, just short of the 1 s delay; the next tick crosses it.
  for (int i = 0; i < 49; ++i) world.Tick(0.02f);
  EXPECT_TRUE(obj);
  EXPECT_TRUE(beh);
  world.Tick(0.02f);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(kidRef);
  EXPECT_FALSE(beh);
  EXPECT_EQ(beh.get(), nullptr);
  // A new object may reuse the slot; the old handle must still read as gone.
  SceneObject* fresh = world.CreateObject("fresh");
  EXPECT_FALSE(obj);
  EXPECT_TRUE(fresh->handle());
}

TEST_F(LifecycleTest, HandleOutlivesItsWorld) {
  ObjectRef ref;
  {
    World other;
    ref = other.CreateObject("gone")->handle();
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyRunsAtEndOfFrameAfterLateUpdate) {
  Recorder* a = Make("a");
  a->hook = [](Recorder& r, const std::string& what) {
    if (what == "Update") r.world().Destroy(&r.object());
  };
  Take();
  world.Tick(0.01f);
  // The object asked for its end in Update, so it gets no LateUpdate in that frame.
  EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, BehaviourRemovedAlone) {
  Recorder* a = Make("a");
  world.Tick(0.01f);
  Take();
  world.Destroy(a);
  world.Tick(0.005f);
  // Requested between ticks, the removal waits for the end of the next one, so the behaviour still
  // gets a full frame.
  EXPECT_EQ(Take(), (Events{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  // The total is now 0.025 s, enough for a fixed step, yet the removed behaviour hears nothing.
  world.Tick(0.01f);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace hc
