#pragma once
// The player's settings store and analytics file, taken into a world the same way by the game and by the
// bot, so both keep and refuse a player's file alike.
#include <string>

#include "platform/world.h"

// Opens the settings store at its usual place and points analytics into `dataFolder`. False, with the reason
// logged, when the settings cannot be used: the game must not start then, so the player's file is not lost.
bool UsePlayerData(hc::World& world, const std::string& dataFolder);
