#include "autoplay/play_watch.h"

#include <cmath>

#include "autoplay/screen_view.h"
#include "core/feature_tally.h"
#include "core/manager_vars.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/scene_object.h"
#include "ui/kill_tally.h"
#include "ui/run_level.h"

namespace hc::autoplay {

namespace {

constexpr const char* kMissionDone = "GameUI/Canvas/MessionPanel";
constexpr const char* kHud = "GameUI/Canvas/MainPanel";

}  // namespace

PlayWatch::PlayWatch() : capture_(std::make_unique<LogCapture>()) {
  for (const std::string& f : RunReport::KnownFeatures()) report_.features[f] = 0;
}

void PlayWatch::TakeLogLines() {
  for (const LogLine& l : capture_->lines()) {
    if (l.level != LogLevel::Warning && l.level != LogLevel::Error) continue;
    bool known = false;
    for (LoggedProblem& p : report_.problems)
      if (p.level == l.level && p.text == l.text) {
        ++p.count;
        known = true;
        break;
      }
    // A run that logs the same few texts a million times keeps a line each; a flood of distinct texts is
    // capped so the report (and the soak's memory) stays bounded.
    constexpr size_t kMostDistinct = 200;
    if (!known && report_.problems.size() < kMostDistinct) report_.problems.push_back({l.level, l.text, 1});
  }
  capture_->Clear();
}

void PlayWatch::Observe(World& world) {
  TakeLogLines();
  report_.gameSeconds = world.time().time;
  report_.frames = world.time().frameCount;
  if (world.activeSceneName() != scene_) {
    scene_ = world.activeSceneName();
    report_.scenes.push_back(scene_);
    inGame_ = false;
  }
  ScreenView view(world);
  SceneObject* hudObject = view.At(kHud);
  const bool hud = hudObject != nullptr;
  // "GameScene" loaded again after a mission level keeps its name: the new HUD tells the new game.
  if (hud && hudObject->handle() != hudSeen_) inGame_ = false;
  if (hud) hudSeen_ = hudObject->handle();
  if (hud && !inGame_) {
    inGame_ = true;
    ++report_.gamesStarted;
    report_.gameStarts.push_back(report_.gameSeconds);
    // The complete panel comes up hidden with its scene: it counts once it was seen hidden first.
    missionShown_ = true;
    lastLevel_ = ManagerVars::GetManagerVars().playerConfig.PlayerLevel;
  }
  if (!hud) inGame_ = false;

  const PlayerConfig& p = ManagerVars::GetManagerVars().playerConfig;
  if (!coinKnown_) {
    lastCoin_ = p.coin;
    coinKnown_ = true;
  }
  if (p.coin > lastCoin_) report_.coinsEarned += p.coin - lastCoin_;
  lastCoin_ = p.coin;
  report_.coinsAtEnd = p.coin;
  if (inGame_) {
    if (p.PlayerLevel > lastLevel_) report_.levelUps += p.PlayerLevel - lastLevel_;
    lastLevel_ = p.PlayerLevel;
    report_.highestLevel = std::max(report_.highestLevel, p.PlayerLevel);
    report_.highestCrime = std::max(report_.highestCrime, p.PlayerCrimeLv);
  }

  const bool mission = view.Shown(kMissionDone);
  if (mission && !missionShown_) {
    ++report_.missionsCompleted;
    // The level cleared, not the one the game has moved on to.
    const int cleared = ClearedLevel() >= 0 ? ClearedLevel() : ManagerVars::GetManagerVars().storyGameLV;
    report_.missionClears.push_back({cleared + 1, report_.gameSeconds});
  }
  missionShown_ = mission;

  // The tally looks at the end of each frame, before the frame's removals.
  if (const KillTally& tally = world.Service<KillTally>(); tally.kills() != killsTaken_) {
    report_.killsByKind = tally.byKind();
    killsTaken_ = tally.kills();
  }
  // A death is the game-over panel really coming up, as the panel itself counts it (a scene loaded again,
  // whose panel is switched on with it, is none).
  const FeatureTally& features = world.Service<FeatureTally>();
  report_.deaths = features.count(kGameOverShown);
  for (const auto& [feature, n] : features.counts())
    if (feature != kGameOverShown) report_.features[feature] = n;
  for (const auto& [kind, n] : report_.killsByKind) report_.features["kill:" + kind] = n;

  if (SimulatedAdNetwork* net = world.Service<AdService>().simulated()) report_.advertsShown = net->shows();

  if (report_.gameSeconds + 1e-6 >= nextSample_) {
    nextSample_ = std::floor(report_.gameSeconds) + 1;
    // Experience as earned over the run: the thresholds of the levels gained and what stands toward the next.
    int xp = p.PlayerExp;
    for (int l = 0; l < p.PlayerLevel && l < static_cast<int>(p.playerLvUpNeed.size()); ++l) xp += p.playerLvUpNeed[static_cast<size_t>(l)];
    report_.timeline.push_back({report_.gameSeconds, p.HP, report_.kills(), p.PlayerCrimeLv, report_.coinsEarned, xp,
                                p.PlayerLevel, report_.deaths, report_.missionsCompleted,
                                ManagerVars::GetManagerVars().storyGameLV + 1});
  }
}

}  // namespace hc::autoplay
