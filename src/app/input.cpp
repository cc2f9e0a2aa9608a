/*
 * Tells which phase each key and mouse button is in by comparing two snapshots kept in one shared
 * state. captureInput moves the current snapshot into the previous one and reads a new one. The
 * queries derive their answer from that pair, so a press or release shows for one frame, provided
 * the capture runs once per frame.
 */
#include "app/input.h"

#include "platform/kit.h"

InputState input;

namespace {

// The two button indices must be caught first: at 256 and 257 they lie past the end of the key
// table.
bool isDown(const InputSnapshot& snapshot, int index) {
    if (index == kRightButtonInput) return snapshot.rightButton != 0;
    if (index == kLeftButtonInput) return snapshot.leftButton != 0;
    return snapshot.keys[index] != 0;
}

InputPhase phaseOf(int index) {
    bool wasDown = isDown(input.previous, index);
    bool down = isDown(input.current, index);
    if (wasDown) return down ? InputPhase::Held : InputPhase::JustReleased;
    return down ? InputPhase::JustPressed : InputPhase::Up;
}

}  // namespace

void captureInput() {
    // Must come before the reads below: copied after them, both snapshots would match and no press
    // or release would show.
    input.previous = input.current;
    kit::readKeyboard(input.current.keys);
    int buttons = kit::mouseButtons();
    input.current.rightButton = static_cast<std::uint8_t>(buttons & kit::kMouseRight);
    input.current.leftButton = static_cast<std::uint8_t>(buttons & kit::kMouseLeft);
    // After the buttons: a press or release taken this frame gives its own place.
    input.current.mouse = kit::mousePosition();
    input.current.padUnplugged = kit::padUnplugged() ? 1 : 0;
}

bool inputIs(int index, InputPhase phase) { return phaseOf(index) == phase; }

bool pauseAsked() {
    return inputIs(kRightButtonInput, InputPhase::JustReleased) || inputIs(kit::kKeyEscape, InputPhase::JustPressed);
}


bool mouseInRect(InputPhase phase, int left, int top, int right, int bottom) {
    const kit::Point mouse = input.current.mouse;
    if (phaseOf(kLeftButtonInput) != phase) return false;
    return left <= mouse.x && mouse.x <= right && top <= mouse.y && mouse.y <= bottom;
}

// Reads the state it is passed, not the global one.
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
