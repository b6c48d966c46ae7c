#pragma once
// The command-line side of the desktop client: its options, and running it when a window can be had.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "platform/window/client_app.h"

namespace hc {
class World;
}

struct ClientCli {
  bool headless = false;
  hc::ClientOptions options;
  std::vector<std::string> presses, clicks;  // --press KEY@SECONDS, --click X,Y@SECONDS: read into options.script
  std::string reportFile;  // --report FILE (the bot's JSON report)
  CLI::Option* reportOption = nullptr;
};

void AddClientOptions(CLI::App& app, ClientCli& cli);
// Plays in a window unless headless was asked for. True when the window ran (exitCode is then the
// program's result); false when the game should go on headless.
bool RunWindowed(hc::World& world, ClientCli& cli, int& exitCode);
