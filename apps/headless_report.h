#pragma once
// The headless run: plays the loaded scene at 60 frames a second of game time and prints a line per second
// of what a player would see (hero hit points, enemies alive, kills, crime level).
#include <CLI/CLI.hpp>
#include <string>

#include "platform/world.h"

struct HeadlessCli {
  int crimeLevel = -1;  // start the game at this crime level (-1: as the game starts it)
  std::string mode;     // the game mode, as the menu would pick it ("" keeps the configuration's)
  int level = -1;       // the story or mission level, as the level list would choose it (-1: as configured)
  std::string hero;     // "gun" or "melee": the hero build of this run (empty: the configuration's)
};

void AddHeadlessOptions(CLI::App& app, HeadlessCli& cli);
// What the menu would have chosen before the scene loads: the mode and the level.
void ApplyPlayChoice(const HeadlessCli& cli);
// Returns the number of frames run.
int RunHeadless(hc::World& world, float seconds, const HeadlessCli& cli);
