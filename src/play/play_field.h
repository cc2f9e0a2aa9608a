// The picture of a game in its fixed order: field, archer, birds or ring
// back, arrows, ring front, level, lives and score. Changes nothing.
#pragma once

struct Archer;
struct Arrow;
struct Bird;
struct PlayState;

void drawPlayField(const PlayState& state);
// The field as the countdown shows it: the ring still hidden.
void drawCountdownField(const PlayState& state);
// The field frozen under a half-dark veil, behind the pause and result
// screens: drawn once into the screen image as such a screen begins
// (freezeVeiledPlayField), then shown every frame as that one picture.
void freezeVeiledPlayField(const PlayState& state);
void drawFrozenPlayField(const PlayState& state);

// The field's pieces, each where the rules have put it.
void drawArcher(const Archer& archer);
void drawArrow(const Arrow& arrow);
void drawBird(const Bird& bird);
