#pragma once
// Checks of command-line values that CLI11's own checks let through: its conversions accept "nan", "-5"
// and 2^64 (as a number no range refuses, and as silently wrapped seeds), so the texts are checked before
// they are converted. A value refused here stops the program before anything runs.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace cli_checks {

inline CLI::Validator FiniteSeconds(double most) {
  return CLI::Validator(
      [most](std::string& s) -> std::string {
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > most)
          return "expected a number of seconds from 0 to " + std::to_string(static_cast<int>(most)) + ", got \"" + s +
                 "\"";
        return {};
      },
      "SECONDS");
}

// KEY@SECONDS or X,Y@SECONDS: what comes before the last '@', and a time that is a finite plain number
// within an hour; a key may be held instead, as KEY@START-END (END after START). Empty when `arg` is one;
// else why not.
struct TimedInput {
  std::string what;
  float seconds = 0;
  float until = -1;  // a held key's end; below `seconds` for a tap
  int x = 0, y = 0;
};
inline std::string ReadTimedInput(const std::string& arg, bool point, TimedInput& out) {
  const std::string expected = point ? "expected X,Y@SECONDS (window pixels from the top left)" : "expected KEY@SECONDS";
  const size_t at = arg.rfind('@');
  if (at == std::string::npos || at == 0) return expected + ", got \"" + arg + "\"";
  auto seconds = [](const std::string& time, double& v) {
    auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), v);
    return !time.empty() && ec == std::errc() && end == time.data() + time.size() && std::isfinite(v) && v >= 0 &&
           v <= 3600;
  };
  std::string time = arg.substr(at + 1);
  const size_t dash = point || time.empty() ? std::string::npos : time.find('-', 1);
  double v = 0, until = -1;
  if (dash != std::string::npos) {
    if (!seconds(time.substr(0, dash), v) || !seconds(time.substr(dash + 1), until) || !(until > v))
      return "expected KEY@START-END (a held key) with START and END from 0 to 3600 and END after START, got \"" +
             arg + "\"";
  } else if (!seconds(time, v)) {
    return expected + " with SECONDS from 0 to 3600, got \"" + arg + "\"";
  }
  out.what = arg.substr(0, at);
  out.seconds = static_cast<float>(v);
  out.until = static_cast<float>(until);
  if (point) {
    const std::string& p = out.what;
    const size_t comma = p.find(',');
    auto whole = [](const std::string& s, int& n) {
      auto [e, c] = std::from_chars(s.data(), s.data() + s.size(), n);
      return !s.empty() && c == std::errc() && e == s.data() + s.size() && n >= 0 && n <= 16384;
    };
    if (comma == std::string::npos || !whole(p.substr(0, comma), out.x) || !whole(p.substr(comma + 1), out.y))
      return expected + " with X and Y whole pixels from 0 to 16384, got \"" + arg + "\"";
  }
  return {};
}

inline CLI::Validator Timed(bool point) {
  return CLI::Validator(
      [point](std::string& s) -> std::string {
        TimedInput ignored;
        return ReadTimedInput(s, point, ignored);
      },
      point ? "X,Y@SECONDS" : "KEY@SECONDS|KEY@START-END");
}

inline const CLI::Validator kNonEmptyName(
    [](std::string& s) -> std::string { return s.empty() ? "expected a name, got an empty one" : std::string(); },
    "NAME");

}  // namespace cli_checks
