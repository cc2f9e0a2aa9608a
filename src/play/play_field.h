// The picture of a game in its fixed order: field, archer, birds or ring
// back, arrows, ring front, level, lives and score. Changes nothing.
#pragma once

#include <functional>

struct Archer;
struct Arrow;
struct Bird;
struct PlayState;

void drawPlayField(const PlayState& state);
// The field as the countdown shows it: the ring still hidden.
void drawCountdownField(const PlayState& state);
// The field frozen under a half-dark veil, behind the pause and result
// screens: drawn once into the screen image as such a screen begins
// (freezeVeiledPlayField, with what the screen keeps still on top of it),
// then shown every frame as that one picture. False when there is no screen
// image: the field is then drawn anew every frame.
bool freezeVeiledPlayField(const PlayState& state, const std::function<void()>& drawOnTop = {});
void drawFrozenPlayField(const PlayState& state);

// The field's pieces, each where the rules have put it.
void drawArcher(const Archer& archer);
void drawArrow(const Arrow& arrow);
void drawBird(const Bird& bird);
