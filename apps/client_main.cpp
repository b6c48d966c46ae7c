#include "client_main.h"

#include <cstdio>
#include <stdexcept>

#include "platform/log.h"

void AddClientOptions(CLI::App& app, ClientCli& cli) {
  app.add_flag("--headless", cli.headless, "no window: run the game for --seconds and stop");
  app.add_option("--screenshot", cli.options.screenshot, "write a PNG of the window after --at seconds, then exit");
  app.add_option("--at", cli.options.screenshotAt, "game seconds before the screenshot (default 0)")
      ->check(CLI::Range(0.0f, 3600.0f));
  app.add_option("--press", cli.presses,
                 "press a key (its name: escape, j, space...) for the player after so much game time, as "
                 "KEY@SECONDS, or hold it from one time to another, as KEY@START-END; may be repeated");
  app.add_option("--click", cli.clicks,
                 "click the left mouse button for the player at a window pixel (from the top left) after so much "
                 "game time, as X,Y@SECONDS; may be repeated");
  app.add_option("--frames", cli.options.frames, "run this many frames in the window, then exit")
      ->check(CLI::Range(0, 10000000));
  // One option for both reports: alone it asks the window for its frame timings, with a file (--bot) it
  // names where the bot's report goes.
  cli.reportOption = app.add_option("--report", cli.reportFile,
                                    "print frame timings by phase when the window closes; with --bot, write "
                                    "the run's report to FILE as JSON")
                         ->expected(0, 1);
  app.add_flag("--report-phases", cli.options.reportPhases,
               "like --report, waiting for the drawing after the world and after the screens so each phase's "
               "time holds its drawing (slower frames)");
  app.add_option("--width", cli.options.width, "window width")->check(CLI::Range(64, 16384));
  app.add_option("--height", cli.options.height, "window height")->check(CLI::Range(64, 16384));
  app.add_flag("--dev-overlay", cli.options.devOverlay, "start with the developer overlay shown (F1 toggles it)");
  app.add_flag("!--no-shadows", cli.options.shadows, "draw without shadows (faster on slow machines)");
  app.add_flag("--fullscreen", cli.options.fullscreen, "start in fullscreen (F11 toggles)");
}

bool RunWindowed(hc::World& world, ClientCli& cli, int& exitCode) {
  // KEY@SECONDS or X,Y@SECONDS: what comes before the last '@', and a time that is a plain number.
  auto timed = [](const std::string& arg, const char* option, std::string& what, float& seconds) {
    const size_t at = arg.rfind('@');
    try {
      if (at == std::string::npos || at == 0) throw std::invalid_argument(arg);
      size_t used = 0;
      seconds = std::stof(arg.substr(at + 1), &used);
      if (used != arg.size() - at - 1 || !(seconds >= 0)) throw std::invalid_argument(arg);
    } catch (const std::exception&) {
      hc::log::Error("{} \"{}\": expected {}@SECONDS; it is left out", option, arg,
                     std::string(option) == "--press" ? "KEY" : "X,Y");
      return false;
    }
    what = arg.substr(0, at);
    return true;
  };
  for (const std::string& p : cli.presses) {
    hc::ClientOptions::Scripted in;
    // KEY@START-END holds the key; the end must come after the start.
    const size_t at = p.rfind('@'), dash = p.find('-', at == std::string::npos ? 0 : at + 1);
    if (at != std::string::npos && dash != std::string::npos) {
      float start = 0, end = 0;
      size_t used = 0, usedEnd = 0;
      try {
        start = std::stof(p.substr(at + 1, dash - at - 1), &used);
        end = std::stof(p.substr(dash + 1), &usedEnd);
      } catch (const std::exception&) {
        used = usedEnd = std::string::npos;
      }
      if (at == 0 || used != dash - at - 1 || usedEnd != p.size() - dash - 1 || !(start >= 0) || !(end > start)) {
        hc::log::Error("--press \"{}\": expected KEY@START-END with END after START (game seconds); it is left out",
                       p);
        continue;
      }
      in.key = p.substr(0, at);
      in.at = start;
      in.until = end;
      cli.options.script.push_back(in);
      continue;
    }
    if (timed(p, "--press", in.key, in.at)) cli.options.script.push_back(in);
  }
  for (const std::string& c : cli.clicks) {
    hc::ClientOptions::Scripted in;
    std::string point;
    if (!timed(c, "--click", point, in.at)) continue;
    char comma = 0, rest = 0;
    if (std::sscanf(point.c_str(), "%d%c%d%c", &in.x, &comma, &in.y, &rest) != 3 || comma != ',') {
      hc::log::Error("--click \"{}\": expected X,Y@SECONDS (window pixels from the top left); it is left out", c);
      continue;
    }
    cli.options.script.push_back(in);
  }
  cli.options.report = (cli.reportOption && cli.reportOption->count() > 0) || cli.options.reportPhases;
  if (cli.headless) return false;
#ifdef HEROCITY_CLIENT
  switch (hc::RunClient(world, cli.options)) {
    case hc::ClientResult::Ran: exitCode = 0; return true;
    case hc::ClientResult::Failed: exitCode = 1; return true;
    case hc::ClientResult::NoWindow: break;
  }
#else
  hc::log::Warning("this build has no window (SDL2 or OpenGL were missing when it was built); running headless");
#endif
  // A screenshot cannot be taken without a window: say so rather than exit as if it were written.
  if (!cli.options.screenshot.empty()) {
    hc::log::Error("no screenshot written: there is no window to take it from");
    exitCode = 1;
    return true;
  }
  return false;
}
