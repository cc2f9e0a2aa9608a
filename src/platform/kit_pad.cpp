// Gamepads through SDL's game controller layer, so that every pad SDL has a
// mapping for reads the same: A at the bottom of the face buttons on an Xbox
// pad, the cross on a PlayStation one. Mappings come from SDL's own list, the
// SDL_GAMECONTROLLERCONFIG setting and a gamecontrollerdb.txt beside the
// data; a joystick without one is left alone.
//
// A pad holds the game's two buttons and the Esc key, and its sticks move the
// aim point (kit_input.cpp, kit_aim.cpp). What a pad holds as it is plugged in
// counts only once it has been let go, so a pad that wakes up with a button
// or a stick stuck does not shoot or wander.
#include <algorithm>
#include <iterator>

#include "platform/kit.h"
#include "platform/kit_aim.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// The right trigger draws once pressed half way and lets go below a quarter,
// so that a trigger resting near one line does not flicker.
constexpr int kTriggerDraws = 16384;
constexpr int kTriggerLetsGo = 8192;

// One button, or anything that acts as one (a trigger, a stick out of its
// dead zone).
struct PadInput {
    bool down = false;     // held, and counted
    bool ignored = false;  // held since the game was not listening: counted once let go
    bool tapped = false;   // pressed since the sticks were last read

    void set(bool nowDown, bool unheard) {
        if (nowDown && unheard && !down) ignored = true;
        if (!nowDown) ignored = false;
        if (ignored) return;
        if (nowDown && !down) tapped = true;
        down = nowDown;
    }
};

bool listening = true;  // false while the game stands still for a lost focus

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    PadInput buttons[SDL_CONTROLLER_BUTTON_MAX];
    PadInput trigger;
    PadInput leftStick;  // pushed past its dead zone
    PadInput rightStick;
    Sint16 axes[SDL_CONTROLLER_AXIS_MAX] = {};
    Uint32 pluggedAt = 0;  // SDL's milliseconds

    // What the pad does now was not meant for the game.
    bool unheard() const { return SDL_GetTicks() - pluggedAt < kPadPlugInMs || !listening; }
};

Pad pads[kMostPads];
bool opened = false;
bool unplugged = false;  // since padUnplugged() last asked

Pad* padOf(SDL_JoystickID id) {
    for (Pad& pad : pads)
        if (pad.controller != nullptr && pad.id == id) return &pad;
    return nullptr;
}

void followSticks(Pad& pad) {
    bool unheard = pad.unheard();
    const Sint16* axes = pad.axes;
    pad.leftStick.set(aim::pastDeadZone(axes[SDL_CONTROLLER_AXIS_LEFTX], axes[SDL_CONTROLLER_AXIS_LEFTY]), unheard);
    pad.rightStick.set(aim::pastDeadZone(axes[SDL_CONTROLLER_AXIS_RIGHTX], axes[SDL_CONTROLLER_AXIS_RIGHTY]), unheard);
    int trigger = axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT];
    if (trigger >= kTriggerDraws) pad.trigger.set(true, unheard);
    if (trigger < kTriggerLetsGo) pad.trigger.set(false, unheard);
}

// What all pads together hold, handed to the game's buttons and keys.
void passOnButtons() {
    int bits = 0;
    bool start = false;
    for (const Pad& pad : pads) {
        if (pad.controller == nullptr) continue;
        if (pad.buttons[SDL_CONTROLLER_BUTTON_A].down || pad.trigger.down) bits |= kMouseLeft;
        if (pad.buttons[SDL_CONTROLLER_BUTTON_B].down) bits |= kMouseRight;
        start = start || pad.buttons[SDL_CONTROLLER_BUTTON_START].down;
    }
    setPadButtons(bits);
    setPadKey(kKeyEscape, start);
}

void openPad(int index) {
    if (!SDL_IsGameController(index) || padOf(SDL_JoystickGetDeviceInstanceID(index)) != nullptr) return;
    Pad* free =
        std::find_if(std::begin(pads), std::end(pads), [](const Pad& pad) { return pad.controller == nullptr; });
    if (free == std::end(pads)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr) return;
    *free = Pad();
    free->controller = controller;
    free->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        free->buttons[button].ignored =
            SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0;
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
        free->axes[axis] = SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
    free->pluggedAt = SDL_GetTicks();
    followSticks(*free);
}

void closePad(SDL_JoystickID id) {
    Pad* pad = padOf(id);
    if (pad == nullptr) return;
    SDL_GameControllerClose(pad->controller);
    *pad = Pad();
    unplugged = true;
    passOnButtons();
}

}  // namespace

void openPads() {
    // The game holds itself still while another window has the focus; SDL
    // would otherwise drop the pads' events whenever no window has it, as on
    // a desktop without a window manager.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "gamecontrollerdb.txt");
    // Without pads the game is played with the mouse, as ever.
    opened = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    unplugged = false;
}

void closePads() {
    for (Pad& pad : pads) {
        if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
        pad = Pad();
    }
    if (opened) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
    unplugged = false;
}

void handlePadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            openPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = padOf(event.cbutton.which);
                pad != nullptr && event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                pad->buttons[event.cbutton.button].set(event.type == SDL_CONTROLLERBUTTONDOWN, pad->unheard());
                passOnButtons();
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = padOf(event.caxis.which); pad != nullptr && event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                pad->axes[event.caxis.axis] = event.caxis.value;
                followSticks(*pad);
                passOnButtons();
            }
            break;
        default:
            break;
    }
}

void listenToPads(bool listen) { listening = listen; }

int readPadSticks(aim::PadSticks sticks[kMostPads]) {
    int count = 0;
    for (Pad& pad : pads) {
        if (pad.controller == nullptr) continue;
        aim::PadSticks& read = sticks[count++];
        read = aim::PadSticks();
        if (pad.leftStick.down) {
            read.leftX = pad.axes[SDL_CONTROLLER_AXIS_LEFTX];
            read.leftY = pad.axes[SDL_CONTROLLER_AXIS_LEFTY];
        }
        if (pad.rightStick.down) {
            read.rightX = pad.axes[SDL_CONTROLLER_AXIS_RIGHTX];
            read.rightY = pad.axes[SDL_CONTROLLER_AXIS_RIGHTY];
        }
        // A tap of the D-pad between two frames still moves the point a pixel.
        auto dpad = [&pad](SDL_GameControllerButton button) {
            PadInput& input = pad.buttons[button];
            bool pressed = input.down || input.tapped;
            input.tapped = false;
            return pressed ? 1 : 0;
        };
        read.dpadX = dpad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        read.dpadY = dpad(SDL_CONTROLLER_BUTTON_DPAD_DOWN) - dpad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    }
    return count;
}

}  // namespace kit::sdl

namespace kit {

bool padUnplugged() {
    bool was = sdl::unplugged;
    sdl::unplugged = false;
    return was;
}

}  // namespace kit
