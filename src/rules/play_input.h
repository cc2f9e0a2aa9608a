// One frame of the player's hands as a game's rules see it. The rules read
// nothing else, so a game is its seed and these records: the live game, a
// replay, the verifier and the tests run the same step on them.
#pragma once

#include "platform/kit.h"

enum class InputPhase { Held = 0, JustPressed = 1, JustReleased = 2, Up = 3 };

struct PlayInput {
    bool leftWasDown;     // the left button in the frame before
    bool leftDown;        // the left button in this frame
    bool rightReleased;   // the right button let go since the frame before
    bool escapePressed;   // Esc pressed since the frame before
    bool padLost;         // the pad was unplugged: the game pauses before the frame's rules
    kit::Point mouse;     // game pixels
};

InputPhase leftButtonPhase(const PlayInput& frame);
// The player asks to pause play: the right button released, or Esc pressed.
bool pauseAsked(const PlayInput& frame);
