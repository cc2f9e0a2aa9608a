// Where the game's own lines stand over the field, in the HUD font and colour.
#pragma once

constexpr int kLevelTextX = 15;  // the level line, under the lives
constexpr int kLevelTextY = 54;
