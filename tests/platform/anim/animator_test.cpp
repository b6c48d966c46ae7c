/*
 * Drives an Animator through a World and checks its state changes, clip events, layer blending and
 * parameters, then the loading of controllers from content files. The first fixture registers a
 * mask and a controller in the shared AnimationLibrary and puts an EventLog and an Animator on one
 * object; ticking the world by kDt advances the clips, and their events come back as calls on
 * EventLog stamped with the frame count. The second fixture points the content root at a temporary
 * folder and writes JSON files there. Both clear the shared library before and after a test, since
 * it outlives them.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/animation_library.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {
namespace {

// Records the animation events it receives, with the frame they arrived in.
class EventLog : public Behaviour {
 public:
  // For Step, which takes no argument, value is recorded as 0.
  struct Call {
    std::string name;
    int value;
    long long frame;
  };
  // Kept in order of arrival, so a test can check by index which of two events in the same frame
  // came first.
  std::vector<Call> calls;
  // Step and Hit are the names the clips below give as "function"; an event's "int" arrives as
  // Hit's argument.
  HC_FIELDS(EventLog)
  HC_OPERATIONS(Step, Hit)
  void Step() { calls.push_back({"Step", 0, world().time().frameCount}); }
  void Hit(int i) { calls.push_back({"Hit", i, world().time().frameCount}); }
  // A negative value matches calls with any value: after one full Atk_1, asking for "Hit" alone
  // gives two frames, and asking for "Hit" with 3 gives one.
  std::vector<long long> FramesOf(const std::string& n, int value = -1) const {
    std::vector<long long> f;
    for (auto& c : calls)
      if (c.name == n && (value < 0 || c.value == value)) f.push_back(c.frame);
    return f;
  }
};

// dt = 1/8 s is exact in binary, so crossing frames are exact too.
constexpr float kDt = 0.125f;

// Event times and exit times are fractions of the clip, not seconds. Atk_1 lasts 0.5 s, so one kDt
// frame moves it by 0.25: its event at 0.1 falls in the first frame and the one at 0.3 in the
// second. Function names must match EventLog's operations, and the mask name must match the one
// SetUp registers.
const char* kHero = R"({
  "parameters": { "Speed": {"type": "float"}, "IsFit": {"type": "bool"}, "Attack": {"type": "trigger"},
                  "GiftSkill": {"type": "int"} },
  "clips": {
    "Run":   { "length": 1.0, "loop": true,
               "events": [ {"time": 1.0, "function": "Step"}, {"time": 0.3, "function": "Hit", "int": 7} ] },
    "Idle":  { "length": 2.0, "loop": true },
    "Atk_1": { "length": 0.5, "events": [ {"time": 0.1, "function": "Hit", "int": 1},
                                          {"time": 0.3, "function": "Hit", "int": 3} ] },
    "Atk_2": { "length": 0.5 }
  },
  "layers": [
    { "name": "Base", "default": "Idle",
      "states": [ {"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}, {"name": "Punch",
      "clip": "Atk_1"} ],
      "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
        {"from": "AnyState", "to": "Punch", "conditions": [{"parameter": "Attack", "mode": "If"}]},
        {"from": "Punch", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}
      ] },
    { "name": "Upper", "weight": 0, "mask": "TestUpperBody", "default": "hulkidle",
      "states": [ {"name": "hulkidle"}, {"name": "Atk_1", "clip": "Atk_1"}, {"name": "Atk_2", "clip": "Atk_2"} ],
      "transitions": [
        {"from": "Atk_1", "to": "Atk_2", "hasExitTime": true, "exitTime": 0.75, "duration": 0.25,
         "conditions": [{"parameter": "IsFit", "mode": "If"}]},
        {"from": "Atk_1", "to": "hulkidle", "hasExitTime": true, "exitTime": 1.0,
         "conditions": [{"parameter": "IsFit", "mode": "IfNot"}]}
      ] }
  ] })";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is shared by the whole test process, so whatever an earlier test left in it has
    // to go first.
    AnimationLibrary::Shared().Clear();
    // Added before the controller, whose Upper layer names this mask; a controller naming an
    // unknown mask is refused, as the content test below shows. The mask takes only the two legs
    // away from the layer.
    AnimationLibrary::Shared().AddMasks(Json::parse(R"({"masks": {"TestUpperBody": {"LeftLeg": false, "RightLeg": false}}})"),
                                        "masks (test)");
    AnimationLibrary::Shared().AddController("Hero", Json::parse(kHero));
    hero = world.CreateObject("Hero");
    events = hero->AddBehaviour<EventLog>();
    anim = hero->AddBehaviour<Animator>();
    // Set directly on the field here; the content test covers the other way, a controller named in
    // a scene file.
    anim->controller.controller = AnimationLibrary::Shared().Controller("Hero");
  }
  void TearDown() override { AnimationLibrary::Shared().Clear(); }
  // Each step is the same kDt, so n frames play n / 8 seconds of clip at speed 1 and time scale 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kDt);
  }
  std::string State(int layer = 0) { return anim->GetCurrentAnimatorStateInfo(layer).name; }

  World world;
  SceneObject* hero = nullptr;
  EventLog* events = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, LoopEventsFireOncePerLoopOnTheFrameTheyAreCrossed) {
  // Speed has to be above 0.1 before Run plays, or the Run to Idle transition would leave the
  // state on the first frame.
  anim->SetFloat("Speed", 1);
  anim->Play("Run", 0, 0);
  Frames(24);  // three loops of the 1 s clip
  // 0.3 is crossed between 0.25 and 0.375 (frame 3 of each loop); 1.0 is reached exactly on frame 8.
  EXPECT_EQ(events->FramesOf("Hit", 7), (std::vector<long long>{3, 11, 19}));
  // The event at 1.0 sits on the seam between two loops and must fire once there, not again at the
  // start of the next loop.
  EXPECT_EQ(events->FramesOf("Step"), (std::vector<long long>{8, 16, 24}));
  // Normalised time keeps counting across loops instead of wrapping: 24 frames of 1/8 s in a 1 s
  // clip give 3.0.
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f);

  // A time scale of 0 freezes the animator: no time passes and nothing fires.
  world.SetTimeScale(0);
  Frames(16);
  // Still the three hits and three steps from before the freeze.
  EXPECT_EQ(events->calls.size(), 6u);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f);
}

TEST_F(AnimatorTest, LongStepFiresEveryCrossingInOrder) {
  anim->SetFloat("Speed", 1);
  anim->Play("Run", 0, 0.9f);
  anim->speed = 8;  // one 1/8 s frame plays a whole second of clip: 0.9 -> 1.9
  Frames(1);
  // Both events fall in a single frame, so FramesOf could not tell their order; the calls are read
  // by index instead. The hit belongs to the second loop, yet it must come after the step that
  // ends the first.
  ASSERT_EQ(events->calls.size(), 2u);
  EXPECT_EQ(events->calls[0].name, "Step");  // 1.0
  EXPECT_EQ(events->calls[1].name, "Hit");   // 1.3
}

TEST_F(AnimatorTest, FloatConditionsMoveBetweenStates) {
  // Speed is still 0 and not above the 0.1 threshold, so the default state stays.
  Frames(1);
  EXPECT_EQ(State(), "Idle");
  anim->SetFloat("Speed", 1);
  // These transitions have no exit time and no duration, so one frame is enough to complete the
  // change.
  Frames(1);
  EXPECT_EQ(State(), "Run");
  anim->SetFloat("Speed", 0);
  Frames(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  Frames(2);
  anim->SetTrigger("Attack");
  // A trigger reads as a bool that stays set until a transition takes it or it is reset.
  EXPECT_TRUE(anim->GetBool("Attack"));
  Frames(1);
  EXPECT_EQ(State(), "Punch");
  EXPECT_FALSE(anim->GetBool("Attack")) << "the transition uses the trigger up";
  Frames(4);  // 0.5 s clip reaches its exit time
  EXPECT_EQ(State(), "Idle");
  // Punch is entered from AnyState, Idle included, so a trigger left set would start it again
  // within these frames.
  Frames(8);
  EXPECT_EQ(State(), "Idle") << "a consumed trigger does not fire again";

  anim->SetTrigger("Attack");
  // Set and reset with no frame in between, so no transition ever gets to see the trigger.
  anim->ResetTrigger("Attack");
  Frames(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeTransitionHappensOnTheFrameTheClipEnds) {
  anim->Play("Punch", 0, 0);
  // Three frames are 0.375 s of the 0.5 s clip, which is 0.75 and short of the exit time of 1.0.
  // The fourth frame reaches exactly 1.0 and must already leave the state, not wait for a fifth.
  Frames(3);
  EXPECT_EQ(State(), "Punch");
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
  Frames(1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWithConditionAndDurationBlendsIntoTheNextAttack) {
  anim->SetLayerWeight(1, 1);
  anim->Play("Atk_1", 1, 0);
  // The condition holds from the start, so only the exit time of 0.75 keeps the attack from moving
  // on at once.
  anim->SetBool("IsFit", true);
  Frames(2);  // 0.5 of the clip: before the exit time
  EXPECT_EQ(State(1), "Atk_1");
  EXPECT_FALSE(anim->IsInTransition(1));
  Frames(1);  // 0.75: the exit time is reached and IsAttacking holds
  EXPECT_TRUE(anim->IsInTransition(1));
  // During the blend the incoming state is reported as the next one; it becomes the current state
  // when the blend is over.
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo(1).IsName("Atk_2"));
  Frames(2);  // the 0.25 s blend
  EXPECT_FALSE(anim->IsInTransition(1));
  EXPECT_EQ(State(1), "Atk_2");
  // The incoming clip runs while it blends in: 0.25 s of a 0.5 s clip puts Atk_2 at 0.5 when it
  // takes over.
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);

  // Without the request the attack waits for its end and returns to idle.
  anim->SetBool("IsFit", false);
  anim->Play("Atk_1", 1, 0);
  // This is 0.75 again, but with IsFit false the way to Atk_2 is closed and the way to hulkidle
  // opens only at 1.0, one frame later.
  Frames(3);
  EXPECT_EQ(State(1), "Atk_1");
  Frames(1);
  EXPECT_EQ(State(1), "hulkidle");
}

TEST_F(AnimatorTest, PlayFromANormalisedTimeSkipsEarlierEvents) {
  // The start is a fraction of the clip, so 0.2 means 0.1 s in. The event at 0.1 already lies
  // behind it and must not be made up for.
  anim->Play("Atk_1", 1, 0.2f);
  // Read before any frame has run: Play takes effect at once.
  auto info = anim->GetCurrentAnimatorStateInfo(1);
  EXPECT_TRUE(info.IsName("Atk_1"));
  // A state answers to its bare name and to its name with the layer in front, but not to another
  // layer's prefix.
  EXPECT_TRUE(info.IsName("Upper.Atk_1"));
  EXPECT_FALSE(info.IsName("Base.Atk_1"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.2f);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  Frames(1);  // 0.2 -> 0.45 crosses 0.3 only
  EXPECT_EQ(events->FramesOf("Hit", 1), std::vector<long long>{});
  EXPECT_EQ(events->FramesOf("Hit", 3), std::vector<long long>{1});

  // Play without a time keeps a state that is already playing; an unknown state changes nothing.
  anim->Play("Atk_1", 1);
  // Had Play restarted the clip, this would read 0 instead of the 0.45 reached by the frame above.
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.45f);
  LogCapture logs;
  anim->Play("Nope", 1, 0);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "\"Nope\" could not be found"));
  EXPECT_EQ(State(1), "Atk_1");
}

TEST_F(AnimatorTest, LayerWeightsAndMaskPartsDecideWhatAnimatesEachPart) {
  anim->SetFloat("Speed", 1);
  anim->Play("Run", 0, 0);
  anim->Play("Atk_1", 1, 0);
  // Lists who animates a body part as state and weight pairs, lower layer first. No frame runs in
  // this test, so weight and mask changes must show in the very next query.
  auto owner = [&](AvatarMaskBodyPart p) {
    std::vector<std::pair<std::string, float>> out;
    for (auto& i : anim->GetBodyPartInfluences(p)) out.emplace_back(i.state, i.weight);
    return out;
  };
  using P = std::vector<std::pair<std::string, float>>;
  EXPECT_EQ(owner(AvatarMaskBodyPart::Head), (P{{"Run", 1.0f}})) << "layer 1 starts at weight 0";

  anim->SetLayerWeight(1, 1);
  EXPECT_EQ(owner(AvatarMaskBodyPart::Head), (P{{"Atk_1", 1.0f}}));
  EXPECT_EQ(owner(AvatarMaskBodyPart::LeftLeg), (P{{"Run", 1.0f}})) << "the mask leaves the legs to the walk";

  // The mask is the shared asset: whoever holds it switches the legs on for a standing attack.
  AvatarMask* mask = AnimationLibrary::Shared().FindMask("TestUpperBody").get();
  // The layer has to hold the library's own mask and not a copy, or the change below would never
  // reach it.
  ASSERT_EQ(anim->GetLayerMask(1), mask);
  // This alters the mask in the shared library; SetUp registers a new one, so the change does not
  // carry over to another test.
  mask->SetHumanoidBodyPartActive(AvatarMaskBodyPart::LeftLeg, true);
  EXPECT_EQ(owner(AvatarMaskBodyPart::LeftLeg), (P{{"Atk_1", 1.0f}}));
  EXPECT_EQ(owner(AvatarMaskBodyPart::RightLeg), (P{{"Run", 1.0f}}));

  anim->SetLayerWeight(1, 0.25f);
  // The upper layer takes its weight and leaves the rest to the base: 1 - 0.25 = 0.75.
  EXPECT_EQ(owner(AvatarMaskBodyPart::Head), (P{{"Run", 0.75f}, {"Atk_1", 0.25f}}));
  // Weights above 1 are clamped on the way in.
  anim->SetLayerWeight(1, 7);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f);
  anim->SetLayerWeight(0, 0);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.0f) << "the base layer always counts fully";
}

TEST_F(AnimatorTest, EventsOfALayerPlayEvenAtWeightZeroAndDisabledAnimatorsStop) {
  // Weight shapes the pose only; the attack's hit moment must still reach the game.
  anim->Play("Atk_1", 1, 0);
  Frames(1);
  EXPECT_EQ(events->FramesOf("Hit", 1), std::vector<long long>{1});
  anim->SetEnabled(false);
  // The very next frame would have moved Atk_1 from 0.25 to 0.5 and crossed the event at 0.3, so
  // an empty list shows that the animator stood still.
  Frames(4);
  EXPECT_EQ(events->FramesOf("Hit", 3), std::vector<long long>{});
  anim->SetEnabled(true);  // re-enabled: back to the defaults
  EXPECT_EQ(State(1), "hulkidle");
}

TEST_F(AnimatorTest, ParameterMisuseIsLoggedOnceAndNumbersConvert) {
  LogCapture logs;
  anim->SetBool("Missing", true);
  anim->SetBool("Missing", true);
  // Two identical mistakes give one message, so a script that repeats one every frame does not
  // flood the log.
  EXPECT_EQ(logs.Count("Animator on \"Hero\": parameter \"Missing\" does not exist"), 1u);
  anim->SetFloat("GiftSkill", 3.0f);  // an int parameter written as a float
  // The value is converted and kept in spite of the warning.
  EXPECT_EQ(anim->GetInteger("GiftSkill"), 3);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "\"GiftSkill\" is an int"));
  anim->SetInteger("IsFit", 1);
  // Unlike float to int, an integer written to a bool parameter is not converted: IsFit keeps its
  // false.
  EXPECT_FALSE(anim->GetBool("IsFit"));
}

// --- content ---

class AnimatorContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Put back in TearDown, because the content root applies to the whole process.
    saved = ContentRoot();
    // The process id keeps test runs going on at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("hc_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animators");
    SetContentRoot(dir.string());
    // Cleared after the root changes, so that nothing loaded from the old root can answer for a
    // name in the new one.
    AnimationLibrary::Shared().Clear();
  }
  void TearDown() override {
    SetContentRoot(saved);
    AnimationLibrary::Shared().Clear();
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before the next line loads it. The folder must exist already; SetUp makes only "animators".
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::string saved;
  std::filesystem::path dir;
};

TEST_F(AnimatorContentTest, ControllersLoadByNameOnceAndBadFilesNameFileAndField) {
  Write("animators/Soldier.json", R"({"parameters": {"MoveSpeed": {"type": "float"}},
    "clips": {"Walk": {"length": 1, "loop": true}},
    "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}]}]})");
  Write("animators/masks.json", R"({"masks": {"Upper": {"LeftLeg": false}}})");
  auto a = AnimationLibrary::Shared().Controller("Soldier");
  // The second request returns the same object, not a second copy read from the file.
  EXPECT_EQ(a, AnimationLibrary::Shared().Controller("Soldier"));
  // The test never loads masks.json itself; the library finds it in the "animators" folder.
  ASSERT_TRUE(AnimationLibrary::Shared().FindMask("Upper"));
  EXPECT_FALSE(AnimationLibrary::Shared().FindMask("Upper")->GetHumanoidBodyPartActive(AvatarMaskBodyPart::LeftLeg));

  World world;
  Json scene = Json::parse(R"({"objects": [{"name": "S", "behaviours": [{"type": "Animator", "fields": {"controller": "Soldier"}}]}]})");
  auto roots = BuildObjects(scene, "scene.json", world);
  auto* anim = roots[0]->GetBehaviour<Animator>();
  ASSERT_TRUE(anim);
  // A scene names the controller by a string, which resolves to the instance the library already
  // holds.
  EXPECT_EQ(anim->controller.get(), a.get());
  // Soldier gives no default state, so its only state is the one entered, and that before any
  // tick.
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));

  struct Case {
    const char* json;
    const char* field;
  };
  // Each entry has one mistake and the path the message must give for it. Layers and clips appear
  // in the path by name, states, transitions, conditions and events by index. A transition with
  // neither an exit time nor a condition is refused, as is an event at 1.5, past the end of its
  // clip.
  const Case cases[] = {
      {R"({"layers": []})", "layers"},
      {R"({"layers": [{"name": "B", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]}]})",

       "layers.B.transitions[0].to"},
      {R"({"parameters": {"P": {"type": "bool"}}, "layers": [{"name": "B", "states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "Greater"}]}]}]})",
       "layers.B.transitions[0].conditions[0].mode"},
      {R"({"layers": [{"name": "B", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
       "layers.B.transitions[0].conditions"},
      {R"({"clips": {"C": {"length": 1, "events": [{"time": 1.5, "function": "F"}]}}, "layers": [{"name": "B", "states": [{"name": "A", "clip": "C"}]}]})",

       "clips.C.events[0].time"},
      {R"({"clips": {"C": {"length": 0}}, "layers": [{"name": "B", "states": [{"name": "A"}]}]})", "clips.C.length"},
      {R"({"layers": [{"name": "B", "mask": "NoSuchMask", "states": [{"name": "A"}]}]})", "layers.B.mask"},
      {R"({"layers": [{"name": "B", "states": [{"name": "A", "spead": 2}]}]})", "layers.B.states[0].spead"},
  };
  for (const Case& c : cases) {
    Write("animators/Bad.json", c.json);
    // The same name is loaded for each case, so the library must forget the one before or it might
    // not read the new file.
    AnimationLibrary::Shared().Clear();
    try {
      AnimationLibrary::Shared().Controller("Bad");
      // Records the failure without leaving the loop, so the remaining cases are still checked.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ContentError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("Bad.json"), std::string::npos) << m;
      EXPECT_NE(m.find(std::string("field \"") + c.field + "\""), std::string::npos) << m;
    }
  }

  // Named from a scene: the message carries the controller's file and where it was named.
  try {
    // Bad.json still holds the last case of the loop above, the misspelt state field.
    BuildObjects(Json::parse(R"({"objects": [{"name": "X", "behaviours": [{"type": "Animator", "fields": {"controller": "Bad"}}]}]})"),
                 "level.json", world);
    ADD_FAILURE();
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("Bad.json"), std::string::npos) << m;
    EXPECT_NE(m.find("level.json"), std::string::npos) << m;
  }
}

}  // namespace
}  // namespace hc
