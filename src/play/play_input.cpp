/*
 * Boils two successive input states down to the few facts a game frame needs, so that live play
 * and a replay can feed the rules alike. Esc counts when it goes down, the right button when it
 * comes up.
 */
#include "play/play_input.h"

PlayInput playInputOf(const InputState& state) {
    PlayInput frame{};
    frame.leftWasDown = state.previous.leftButton != 0;
    frame.leftDown = state.current.leftButton != 0;
    frame.rightReleased = state.previous.rightButton != 0 && state.current.rightButton == 0;
    frame.escapePressed = state.previous.keys[kit::kKeyEscape] == 0 && state.current.keys[kit::kKeyEscape] != 0;
    frame.padLost = state.current.padUnplugged != 0;
    frame.mouse = state.current.mouse;
    return frame;
}

InputPhase leftButtonPhase(const PlayInput& frame) {
    if (frame.leftWasDown) return frame.leftDown ? InputPhase::Held : InputPhase::JustReleased;
    return frame.leftDown ? InputPhase::JustPressed : InputPhase::Up;
}

bool pauseAsked(const PlayInput& frame) { return frame.rightReleased || frame.escapePressed; }
