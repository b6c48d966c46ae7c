#pragma once
// The headless run: plays the loaded scene at 60 frames a second of game time and prints a line per second
// of what a player would see (hero hit points, enemies alive, kills, crime level).
#include <CLI/CLI.hpp>
#include <string>

#include "platform/world.h"

struct HeadlessCli {
  int crimeLevel = -1;  // start the game at this crime level (-1: as the game starts it)
  // The play choice is taken from the shared --mode, --level and --hero-kind options (see PlayChoiceFrom).
  std::string mode;     // the game mode's name, as the menu would pick it ("" keeps the configuration's)
  int level = -1;       // the level as the level list numbers it, from 1 (-1: as configured)
  std::string hero;     // "gun" or "melee": the hero build of this run (empty: the configuration's)
};

void AddHeadlessOptions(CLI::App& app, HeadlessCli& cli);
// The headless run plays what the bot's options name (--mode gta|mission|siege, --level N, --hero-kind
// hulk|iron), so one command line chooses the same game for both; options not given keep the configuration's.
void PlayChoiceFrom(const CLI::App& app, const std::string& mode, int level, const std::string& heroKind,
                    HeadlessCli& cli);
// What the menu would have chosen before the scene loads: the mode and the level.
void ApplyPlayChoice(const HeadlessCli& cli);
// Returns the number of frames run.
int RunHeadless(hc::World& world, float seconds, const HeadlessCli& cli);
