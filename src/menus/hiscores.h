// The best score of each mode, kept in data/save.dat as two signed 32-bit
// little-endian numbers. Read on construction, written on destruction.
#pragma once

#include "play/game_mode.h"

class Hiscores {
public:
    Hiscores();
    ~Hiscores();
    Hiscores(const Hiscores&) = delete;
    Hiscores& operator=(const Hiscores&) = delete;

    // Writes the file now. A file that cannot be written is skipped silently.
    void save() const;
    int& bestOf(GameMode mode);
    int bestOf(GameMode mode) const;

    int best[2];  // ring mode's, then block mode's, as in the file
};
