// The picture of a game in its fixed order: field, archer, birds or ring
// back, arrows, ring front, level, lives and score. Changes nothing.
#pragma once

struct PlayState;

void drawPlayField(const PlayState& state);
// The field frozen under a half-dark veil, behind the pause and result screens.
void drawVeiledPlayField(const PlayState& state);
