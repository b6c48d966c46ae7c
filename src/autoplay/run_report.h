#pragma once
// What a bot run did, as the player would tell it: game time, frames, wall time and speed, kills by kind,
// deaths, coins, levels, the highest crime level, missions completed, adverts shown and every warning or
// error the game logged (each text once, with how often it came).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/log.h"

namespace hc::autoplay {

struct LoggedProblem {
  LogLevel level = LogLevel::Warning;
  std::string text;
  int count = 0;
};

// The run once a second of game time, for plots over time (the balance report).
struct RunSample {
  double t = 0;
  int hp = 0, kills = 0, crime = 0, coinsEarned = 0, xp = 0, level = 0, deaths = 0, missions = 0;
  int stage = 0;  // the story or mission level being played, from 1
};

// A mission level finished: which, and when (game time since the run began).
struct MissionClear {
  int stage = 0;
  double at = 0;
};

struct RunReport {
  double gameSeconds = 0;
  int64_t frames = 0;
  double wallSeconds = 0;  // measured by the caller (the game itself never reads the wall clock)
  std::map<std::string, int> killsByKind;
  int deaths = 0;
  int revives = 0;
  int coinsEarned = 0;
  int coinsAtEnd = 0;
  int levelUps = 0;
  int highestLevel = 0;
  int highestCrime = 0;
  int missionsCompleted = 0;
  int gamesStarted = 0;
  int advertsShown = 0;
  // How often each mechanic the player can see happened, as the game counted it (every mechanic the report
  // knows is listed, 0 when it never came), and kills as "kill:<kind>".
  std::map<std::string, int> features;
  std::vector<std::string> scenes;  // every scene the run went through, in order
  std::vector<LoggedProblem> problems;
  std::vector<RunSample> timeline;
  std::vector<MissionClear> missionClears;
  std::vector<double> gameStarts;  // game time at which each game's HUD first showed
  uint64_t traceHash = 0;

  // The mechanics every report lists, even when they never happened.
  static const std::vector<std::string>& KnownFeatures();

  int kills() const;
  int warnings() const;
  int errors() const;
  double speed() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
  std::string ToText() const;
  Json ToJson() const;
};

}  // namespace hc::autoplay
