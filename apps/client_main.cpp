/*
 * Defines the desktop client's command line and turns the parsed result into a windowed run. The
 * option setup binds each option to a field and attaches checks that run during parsing. The run
 * step then converts the press and click texts into script entries, settles whether timings are
 * reported, and tries to open the window. Its result tells the caller whether the program is
 * finished or should go on headless.
 */
#include "client_main.h"

#include <cstdio>
#include <stdexcept>

#include "cli_checks.h"
#include "platform/log.h"

void AddClientOptions(CLI::App& app, ClientCli& cli) {
  app.add_flag("--headless", cli.headless, "no window: run the game for --seconds and stop");
  app.add_option("--screenshot", cli.options.screenshot, "write a PNG of the window after --at seconds, then exit");
  app.add_option("--at", cli.options.screenshotAt, "game seconds before the screenshot (default 0)")
      ->check(cli_checks::FiniteSeconds(3600));
  // The check covers the shape and the times only: any non-empty text before the last '@' passes
  // as a key name.
  app.add_option("--press", cli.presses,
                 "press a key (its name: escape, j, space...) for the player after so much game time, as "
                 "KEY@SECONDS, or hold it from one time to another, as KEY@START-END; may be repeated")
      ->check(cli_checks::Timed(false));
  app.add_option("--click", cli.clicks,
                 "click the left mouse button for the player at a window pixel (from the top left) after so much "
                 "game time, as X,Y@SECONDS; may be repeated")
      ->check(cli_checks::Timed(true));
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
  // The leading "!" makes CLI11 store false when the flag is given, so --no-shadows clears the
  // field.
  app.add_flag("!--no-shadows", cli.options.shadows, "draw without shadows (faster on slow machines)");
  app.add_flag("--fullscreen", cli.options.fullscreen, "start in fullscreen (F11 toggles)");
}

// Sets exitCode only when it returns true. Entries are appended to the script, so a second call
// with the same options would repeat every press and click.
bool RunWindowed(hc::World& world, ClientCli& cli, int& exitCode) {
  // The values were checked when the command line was read; nothing is left out here.
  for (const std::string& p : cli.presses) {
    cli_checks::TimedInput t;
    if (!cli_checks::ReadTimedInput(p, false, t).empty()) continue;
    hc::ClientOptions::Scripted in;
    in.key = t.what;
    // "j@2" gives at 2 and until -1, a tap; "j@1-3" gives at 1 and until 3, a held key.
    in.at = t.seconds;
    in.until = t.until;
    cli.options.script.push_back(in);
  }
  for (const std::string& c : cli.clicks) {
    cli_checks::TimedInput t;
    if (!cli_checks::ReadTimedInput(c, true, t).empty()) continue;
    hc::ClientOptions::Scripted in;
    in.x = t.x;
    in.y = t.y;
    in.at = t.seconds;
    // Clicks land after all the presses, whatever their times, so the script is not sorted by
    // time.
    cli.options.script.push_back(in);
  }
  // The option's count is asked because a bare --report leaves the file name empty, just as
  // leaving it out does. Asking for phases turns the report on too.
  cli.options.report = (cli.reportOption && cli.reportOption->count() > 0) || cli.options.reportPhases;
  if (cli.headless) return false;
#ifdef HEROCITY_CLIENT
  switch (hc::RunClient(world, cli.options)) {
    // A window that ran or failed ends the program here; only a missing window falls through
    // towards the headless run.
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
