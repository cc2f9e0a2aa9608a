/*
 * Compares the left button's last two frames to give its phase, and joins the two pause requests.
 */
#include "rules/play_input.h"

InputPhase leftButtonPhase(const PlayInput& frame) {
    if (frame.leftWasDown) return frame.leftDown ? InputPhase::Held : InputPhase::JustReleased;
    return frame.leftDown ? InputPhase::JustPressed : InputPhase::Up;
}

bool pauseAsked(const PlayInput& frame) { return frame.rightReleased || frame.escapePressed; }
