// The title a player earns by the score of a finished game.
#pragma once

#include "rules/game_mode.h"

// Shift-JIS text, from the table of the game's mode.
const char* rankTitleFor(GameMode mode, int score);
