/*
 * Drives one headless game from first scene to report, with input from either a bot or a recorded
 * tape. PrepareGame resets the shared configuration and counters; Start fixes screen, date and
 * difficulty and loads the first scene; Frame then repeats until done(), and Finish gathers the
 * results. The constructor chosen decides whether bot_ or player_ exists, and Frame tests both
 * pointers to find its input source.
 */
#include "autoplay/autoplay_session.h"

#include <cmath>

#include "core/event_center.h"
#include "core/manager_vars.h"
#include "core/play_options.h"
#include "platform/clock.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/render/screen.h"
#include "platform/scene_manager.h"
#include "platform/ui/ui_input.h"
#include "ui/run_level.h"

namespace hc::autoplay {

void PrepareGame(const RunSettings& settings) {
  const std::string path = ManagerVars::ResourcePath();
  ManagerVars vars = ManagerVars::FromJson(ReadJsonFile(path), path);
  if (settings.heroKind == "hulk") vars.gameDefaultConfig.isHulk = true;
  if (settings.heroKind == "iron") vars.gameDefaultConfig.isHulk = false;
  ManagerVars::ReplaceShared(std::move(vars));
  EventCenter::Clear();
  RunLevel() = 0;
  // PlayWatch takes values from 0 up as a cleared level, so -1 makes it fall back to storyGameLV.
  ClearedLevel() = -1;
}

AutoplaySession::AutoplaySession(World& world, const RunSettings& settings, InputTape* record)
    : world_(world), settings_(settings), record_(record) {
  if (record_) record_->settings = settings_;
  fingers_ = std::make_unique<Fingers>(world_.Service<UIInput>(), record_);
  bot_ = std::make_unique<AutoplayBot>(world_, settings_, *fingers_);
}

AutoplaySession::AutoplaySession(World& world, const InputTape& replay)
    : world_(world), settings_(replay.settings), replay_(&replay) {
  // The player keeps a reference to the tape, so the caller's tape must outlive the session.
  player_ = std::make_unique<TapePlayer>(replay, world_.Service<UIInput>());
}

AutoplaySession::~AutoplaySession() = default;

bool AutoplaySession::Start() {
  // Negated so that NaN falls back to 1/60 too; the next line divides by this value.
  if (!(settings_.frameSeconds >= 0.001f && settings_.frameSeconds <= 0.1f)) settings_.frameSeconds = 1.0f / 60;
  // 60 seconds at 1/60 are 3600 frames, which gives a cap of 4 * 3600 + 600 = 15000.
  frameLimit_ = 4 * static_cast<int64_t>(std::llround(settings_.seconds / settings_.frameSeconds)) + 600;
  // The panels are laid out for the run's screen (1280 x 720 unless asked otherwise), and the day's sign-in
  // and the advertising grace period read the device's calendar: both are fixed, so a run does not depend
  // on the machine or the day it runs on.
  world_.Service<Screen>().SetSize(settings_.screenWidth, settings_.screenHeight);
  world_.clock().Fix({2025, 3, 5, 10, 0, 0});
  if (std::optional<Difficulty> d = DifficultyFromName(settings_.difficulty))
    world_.Service<PlayOptions>().UseDifficulty(*d);
  auto& scenes = world_.Service<SceneManager>();
  if (scenes.scenes().empty()) {
    log::Error("autoplay: the scene registry is empty");
    return false;
  }
  return scenes.LoadScene(scenes.scenes().front());
}

void AutoplaySession::Frame() {
  ++frames_;
  if (bot_) bot_->Think();
  if (player_) player_->Feed(frames_);
  world_.Tick(settings_.frameSeconds);
  watch_.Observe(world_);
  hash_.Observe(world_);
}

RunReport AutoplaySession::Finish() {
  RunReport r = watch_.report();
  if (bot_) r.revives = bot_->revives();
  r.traceHash = hash_.value();
  // The tape receives its hash only here, so call Finish before writing the tape.
  if (record_) record_->traceHash = r.traceHash;
  return r;
}

}  // namespace hc::autoplay
