/*
 * Adds up a report's totals and writes the report out twice, as text for a reader and as JSON for
 * tools. Both writers take the same public fields and ask kills(), warnings(), errors() and
 * speed() for the derived figures while writing, so no total is stored that could fall out of step
 * with its parts. The methods here leave the report unchanged, so it can be written in the middle
 * of a run and again at its end.
 */
#include "autoplay/run_report.h"

#include <spdlog/fmt/fmt.h>

namespace hc::autoplay {

// Built on the first call and kept until the program ends, so the returned reference stays good.
// ToText and ToJson print the features map, not this list: a name here shows up with a 0 only once
// it has been entered in that map.
const std::vector<std::string>& RunReport::KnownFeatures() {
  static const std::vector<std::string> names{
      "takeOff", "land", "glide", "mechBoarded", "mechMissile", "mechLeft", "raceStarted", "raceFinished",
      "storyMissionCompleted", "missionLevelCompleted", "normalAttackSwitch", "specialSwitch", "rocketSalvo",
      "wingmanShot", "propThrown", "coinPickedUp", "markerShown", "cameraShake", "levelUp", "revive", "signIn",
      "heroBought", "giftClaimed", "tutorialStep", "clearCrime", "kill:Soldier", "kill:ArmoredCar", "kill:Tank",
      "kill:Helicopter", "kill:Mech", "kill:Civilian"};
  return names;
}

int RunReport::kills() const {
  int n = 0;
  for (const auto& [kind, k] : killsByKind) n += k;
  return n;
}

int RunReport::warnings() const {
  int n = 0;
  // Repeats count: one text logged five times adds 5, though it is a single entry in problems.
  for (const LoggedProblem& p : problems) n += p.level == LogLevel::Warning ? p.count : 0;
  return n;
}

int RunReport::errors() const {
  int n = 0;
  for (const LoggedProblem& p : problems) n += p.level == LogLevel::Error ? p.count : 0;
  return n;
}

std::string RunReport::ToText() const {
  std::string s;
  s += fmt::format("game time {:.1f} s in {} frames, wall time {:.2f} s: {:.1f} times real time\n", gameSeconds,
                   frames, wallSeconds, speed());
  s += fmt::format("kills {}", kills());
  for (const auto& [kind, k] : killsByKind) s += fmt::format("  {} {}", kind, k);
  s += "\n";
  s += fmt::format("deaths {} (revived {}), games started {}, missions completed {}\n", deaths, revives,
                   gamesStarted, missionsCompleted);
  s += fmt::format("coins earned {} (balance {}), level-ups {} (highest level {}), highest crime level {}\n",
                   coinsEarned, coinsAtEnd, levelUps, highestLevel, highestCrime);
  s += fmt::format("adverts shown {}\n", advertsShown);
  s += "features:";
  // The width of "features:", which already stands on the line.
  int column = 9;
  for (const auto& [feature, n] : features) {
    std::string item = fmt::format(" {} {}", feature, n);
    // Wraps before an item that would pass column 110. At column 104, " glide 3" has 8 characters
    // and would reach 112, so it starts a new line and column goes to 1 + 8 = 9. The item's own
    // leading space follows the one written after the break, which indents continued lines by two.
    if (column + item.size() > 110) {
      s += "\n ";
      column = 1;
    }
    s += item;
    column += static_cast<int>(item.size());
  }
  s += "\n";
  s += "scenes:";
  for (const std::string& sc : scenes) s += " " + sc;
  s += "\n";
  s += fmt::format("warnings {}, errors {}\n", warnings(), errors());
  for (const LoggedProblem& p : problems)
    s += fmt::format("  {} x{}: {}\n", p.level == LogLevel::Error ? "error" : "warning", p.count, p.text);
  s += fmt::format("trace hash {:016x}\n", traceHash);
  return s;
}

Json RunReport::ToJson() const {
  Json problemsJson = Json::array();
  for (const LoggedProblem& p : problems)
    problemsJson.push_back({{"level", p.level == LogLevel::Error ? "error" : "warning"}, {"text", p.text}, {"count", p.count}});
  // Column by column, so a long run's series stays small.
  Json series = Json::object();
  // The field is a pointer to a member, and its auto type lets one lambda serve the double t and
  // the int figures alike. Each call walks the whole timeline, so index i means the same sample in
  // every array; an empty timeline gives empty arrays, not absent keys.
  auto column = [&](const char* name, auto field) {
    Json c = Json::array();
    for (const RunSample& r : timeline) c.push_back(r.*field);
    series[name] = std::move(c);
  };
  column("t", &RunSample::t);
  column("hp", &RunSample::hp);
  column("kills", &RunSample::kills);
  column("crime", &RunSample::crime);
  column("coinsEarned", &RunSample::coinsEarned);
  column("xp", &RunSample::xp);
  column("level", &RunSample::level);
  column("deaths", &RunSample::deaths);
  column("missions", &RunSample::missions);
  column("stage", &RunSample::stage);
  Json clears = Json::array();
  for (const MissionClear& c : missionClears) clears.push_back({{"stage", c.stage}, {"at", c.at}});
  // The hash goes out as a string of 16 hex digits, padded with zeros (255 ends in "00ff"),
  // because a JSON reader that keeps numbers as doubles would round a 64-bit value.
  return Json{{"gameSeconds", gameSeconds},
              {"frames", frames},
              {"wallSeconds", wallSeconds},
              {"speed", speed()},
              {"kills", kills()},
              {"killsByKind", killsByKind},
              {"deaths", deaths},
              {"revives", revives},
              {"coinsEarned", coinsEarned},
              {"coins", coinsAtEnd},
              {"levelUps", levelUps},
              {"highestLevel", highestLevel},
              {"highestCrimeLevel", highestCrime},
              {"missionsCompleted", missionsCompleted},
              {"gamesStarted", gamesStarted},
              {"advertsShown", advertsShown},
              {"features", features},
              {"scenes", scenes},
              {"warnings", warnings()},
              {"errors", errors()},
              {"problems", problemsJson},
              {"timeline", series},
              {"missionClears", clears},
              {"gameStarts", gameStarts},
              {"traceHash", fmt::format("{:016x}", traceHash)}};
}

}  // namespace hc::autoplay
