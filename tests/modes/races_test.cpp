// The checkpoint races of the city: the start marker's 2 s cut-in, the checkpoints shown one at a time,
// one completion per run, and the race placed again 15 s later.
#include <gtest/gtest.h>

#include "modes/race_ctrl.h"
#include "modes_fixture.h"
#include "platform/render/camera.h"

namespace hc::test {
namespace {

// Takes races from the placing of a run to its finish by moving the hero on to the start marker
// and then on to each checkpoint, stepping until the scene reacts. RunOf recognises a run by its
// start marker lying within 1 unit of the layout's, and passes over runs that are switched off or
// about to be destroyed, so a finished run reads as null. Objects that can vanish while time is
// stepped are held through ObjectRef and asked for again with get().
SceneObject* RunOf(ModeGame& g, const Vec3& startAt) {
  SceneObject* races = g.Node("Races", "");
  for (SceneObject* c : races->children())
    if (c->name() == "MovePos" && c->activeSelf() && !c->pendingDestroy())
      if (SceneObject* start = c->Find("MessionStart"); start && Distance(start->position(), startAt) < 1) return c;
  return nullptr;
}

// A checkpoint counts as shown only if its parents are on too, so a match with an expected list
// also proves that the group itself is switched on.
std::vector<bool> Shown(SceneObject* checkpoints) {
  std::vector<bool> out;
  for (SceneObject* c : checkpoints->children()) out.push_back(c->activeInHierarchy());
  return out;
}

TEST(Races, ARunGoesFromTheCutInThroughItsCheckpointsOneAtATimeAndCompletesOnce) {
  ModeGame g(GameType::GTA_GAME, 0);
  ASSERT_TRUE(g.loaded);
  SceneObject* layout = g.Node("Races", "Race_1");
  ASSERT_NE(layout, nullptr);
  // Taken from the layout, because no run exists yet; the same spot later identifies both the
  // first run and the one placed after it.
  const Vec3 startAt = layout->Find("MessionStart")->position();
  g.s.Step(1.5f);
  EXPECT_EQ(RunOf(g, startAt), nullptr) << "placed 2 s after the scene starts";
  g.s.Step(1);
  SceneObject* run = RunOf(g, startAt);
  ASSERT_NE(run, nullptr);
  SceneObject* checkpoints = run->Find("MessionEndGroup");
  EXPECT_FALSE(checkpoints->activeSelf());
  Camera* camera = g.Find("Main Camera")->GetBehaviour<Camera>();
  SceneObject* hero = g.s.Hero();
  ASSERT_TRUE(camera && hero);
  g.s.Step(0.5f);  // the story missions have placed the hero by now

  hero->SetPosition(startAt + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(g.s.StepUntil([&] { return g.s.gm().GamePause(); }, 0.5f)) << "the start marker is touched";
  EXPECT_FALSE(camera->enabled());
  EXPECT_FALSE(run->Find("MessionStart")->activeSelf());
  EXPECT_TRUE(run->Find("TimeLine")->activeSelf());
  const std::vector<bool> firstOnly = [&] {
    std::vector<bool> v(checkpoints->childCount(), false);
    v[0] = true;
    return v;
  }();
  EXPECT_EQ(Shown(checkpoints), firstOnly);
  g.s.Step(1.8f);
  EXPECT_TRUE(g.s.gm().GamePause()) << "the cut-in lasts 2 s";
  // After the 1.8 s above, the pause must lift within 0.4 s more, so the cut-in is held to between
  // 1.8 and 2.2 s.
  ASSERT_TRUE(g.s.StepUntil([&] { return !g.s.gm().GamePause(); }, 0.4f));
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(g.board->Count("Move to next taret pos"), 1);
  g.s.Step(0.2f);
  EXPECT_FALSE(run->Find("TimeLine")->activeSelf()) << "the cut-in switches itself off";

  const size_t count = checkpoints->childCount();
  // With a single checkpoint, showing them one at a time would prove nothing.
  ASSERT_GE(count, 2u);
  for (size_t k = 0; k < count; ++k) {
    // The whole list is compared, so checkpoints already passed must be off as well: with three of
    // them and k = 1, only the middle one may be shown.
    std::vector<bool> expected(count, false);
    expected[k] = true;
    EXPECT_EQ(Shown(checkpoints), expected) << "before checkpoint " << k;
    // A handle rather than a pointer, since touching the checkpoint may destroy it during the
    // wait; get() then gives null, which counts as reached.
    ObjectRef cp = checkpoints->GetChild(k)->handle();
    hero->SetPosition(cp.get()->position());
    // The last one takes its run with it.
    ASSERT_TRUE(g.s.StepUntil([&] { return !cp.get() || !cp.get()->activeSelf(); }, 0.5f)) << "checkpoint " << k;
    if (k + 1 == count) break;
  }
  g.s.Step(0.5f);
  EXPECT_EQ(g.board->Count("Mession Succeed"), 1);
  EXPECT_EQ(g.s.logs().Count("完成限时挑战"), 1u);
  EXPECT_EQ(RunOf(g, startAt), nullptr) << "the finished run is gone";
  // Half a second has passed already, so the run must still be missing 14.5 s after the finish and
  // be back by 16 s.
  g.s.Step(14);
  EXPECT_EQ(RunOf(g, startAt), nullptr);
  ASSERT_TRUE(g.s.StepUntil([&] { return RunOf(g, startAt) != nullptr; }, 1.5f)) << "placed again 15 s later";
  EXPECT_EQ(g.board->Count("Mession Succeed"), 1) << "one completion per run";
}

// A run finished inside its own cut-in takes its clone with it; the cut-in still ends on time, so the game
// is not left paused with the camera off.
TEST(Races, ARunFinishedDuringItsCutInStillLiftsThePause) {
  ModeGame g(GameType::GTA_GAME, 0);
  ASSERT_TRUE(g.loaded);
  const Vec3 startAt = g.Node("Races", "Race_1/MessionStart")->position();
  g.s.Step(2.6f);
  SceneObject* run = RunOf(g, startAt);
  ASSERT_NE(run, nullptr);
  SceneObject* hero = g.s.Hero();
  hero->SetPosition(startAt + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(g.s.StepUntil([&] { return g.s.gm().GamePause(); }, 0.5f));
  // The group goes with its run at the last checkpoint, so it is held by handle and its size is
  // read before the loop starts.
  ObjectRef checkpoints = run->Find("MessionEndGroup")->handle();
  const size_t count = checkpoints.get()->childCount();
  for (size_t k = 0; k < count && checkpoints.get(); ++k) {
    ObjectRef cp = checkpoints.get()->GetChild(k)->handle();
    hero->SetPosition(cp.get()->position());
    // The wait is kept short because the checkpoints have to be passed while the 2 s cut-in still
    // runs; six waits of 0.3 s would take 1.8 s.
    ASSERT_TRUE(g.s.StepUntil([&] { return !cp.get() || !cp.get()->activeSelf(); }, 0.3f)) << "checkpoint " << k;
  }
  EXPECT_EQ(g.board->Count("Mession Succeed"), 1);
  EXPECT_EQ(RunOf(g, startAt), nullptr);
  ASSERT_TRUE(g.s.StepUntil([&] { return !g.s.gm().GamePause(); }, 2.1f));
  EXPECT_TRUE(g.Find("Main Camera")->GetBehaviour<Camera>()->enabled());
  // The text that follows the cut-in is still sent, and only once, although its run is already
  // gone.
  EXPECT_EQ(g.board->Count("Move to next taret pos"), 1);
}

}  // namespace
}  // namespace hc::test
