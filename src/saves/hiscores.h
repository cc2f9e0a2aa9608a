// The best score of each mode, kept in data/save.dat as two signed 32-bit
// little-endian numbers. Read on construction, written when save() is called.
// Other copies of the game may write the file meanwhile: no write lowers a
// best that the file holds.
#pragma once

#include "rules/game_mode.h"

class Hiscores {
public:
    Hiscores();
    Hiscores(const Hiscores&) = delete;
    Hiscores& operator=(const Hiscores&) = delete;

    // Writes the file now, keeping for each mode the higher of the best it
    // holds now and this one's; the values here stay as they are. False when
    // no place could take it (the kit says why on stderr).
    bool save() const;
    int& bestOf(GameMode mode);
    int bestOf(GameMode mode) const;

    int best[2];  // ring mode's, then block mode's, as in the file
};
