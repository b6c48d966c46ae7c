// The bot runs the city's checkpoint races in free roam: once it has played a while it walks into the
// nearest race's start marker, then from checkpoint to checkpoint (the one lit up next) until the race is
// done, fighting only what stands in its way.
#include <cmath>

#include "autoplay/autoplay_bot.h"
#include "platform/scene_object.h"

namespace hc::autoplay {

namespace {
// A race is looked for once the bot has played this long in the run (a game of free roam often ends sooner,
// with its story missions): the story's first tasks and the fights that raise the crime level come first,
// and a race is a walk of minutes.
constexpr float kRaceAfterSeconds = 240;
}  // namespace

void AutoplayBot::NoticeNewGame(ScreenView& view) {
  SceneObject* hud = view.At("GameUI/Canvas/MainPanel");
  if (!hud || hud->handle() == hudSeen_) return;
  hudSeen_ = hud->handle();
  gameStartFrame_ = frame_;
  clearedCrimeThisGame_ = false;
  told_.clear();
}

bool AutoplayBot::RaceGoal(const Vec3& at, Vec3& goal) {
  if (settings_.mode != "gta") return false;
  SceneObject* races = world_.FindByName("Races");
  if (!races) return false;
  SceneObject* start = nullptr;
  float nearest = 1e30f;
  for (SceneObject* run : races->children()) {
    if (run->name() != "MovePos" || !run->activeInHierarchy() || run->pendingDestroy()) continue;
    // Racing: the checkpoint lit up next.
    if (SceneObject* group = run->Find("MessionEndGroup"); group && group->activeInHierarchy())
      for (SceneObject* checkpoint : group->children())
        if (checkpoint->activeInHierarchy()) {
          goal = checkpoint->position();
          raced_ = true;
          racingFrame_ = frame_;
          return true;
        }
    if (SceneObject* s = run->Find("MessionStart"); s && s->activeInHierarchy()) {
      const float d = FlatDistance(s->position(), at);
      if (d < nearest) nearest = d, start = s;
    }
  }
  // One race a run is the bot's errand; the rest of the time it plays.
  if (!start || raced_ || frame_ < FramesOf(kRaceAfterSeconds)) return false;
  goal = start->position();
  return true;
}

}  // namespace hc::autoplay
