// The title a player earns by the score of a finished game.
#pragma once

// Shift-JIS text; the table of ring mode for mode 0, of block mode otherwise.
const char* rankTitleFor(int mode, int score);
