// Input, read once per frame into a snapshot and judged against the frame
// before: screens never ask whether a button is down, only in which phase it is.
#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "rules/play_input.h"

struct InputSnapshot {
    std::uint8_t keys[256];     // 1 while the key is down
    std::uint8_t rightButton;   // nonzero while the right mouse button is down
    std::uint8_t leftButton;    // nonzero while the left mouse button is down
    kit::Point mouse;           // game pixels; where this frame's button change happened, if any
    std::uint8_t padUnplugged;  // nonzero in the frame after a pad was unplugged
};

struct InputState {
    InputSnapshot current;   // this frame
    InputSnapshot previous;  // the frame before
};

// Indices for inputIs past the 256 keys.
constexpr int kRightButtonInput = 256;
constexpr int kLeftButtonInput = 257;

extern InputState input;

// The frame loop's first step: current becomes previous, then current is read anew.
void captureInput();
bool inputIs(int index, InputPhase phase);
// The frame's hands as the rules of a game take them.
PlayInput playInputOf(const InputState& state);
// The player asks to pause a game or to go on with it: the right button
// released, or Esc pressed.
bool pauseAsked();
// The left button is in `phase` and this frame's mouse lies inside the
// rectangle, every bound included.
bool mouseInRect(InputPhase phase, int left, int top, int right, int bottom);
