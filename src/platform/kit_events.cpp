// The window's events, pumped once a frame and in every wait.
// - each event handed on: closing, the mouse, fingers, keys and pads to the
//   input's queues (kit_input.cpp, kit_pad.cpp), a dropped file kept until
//   the game takes it;
// - the focus hold: while another window has the focus or the window is out
//   of sight, the pump keeps the game and its sound still, showing the last
//   frame again where the window is uncovered or resized.
#include <cstdio>
#include <string>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

bool closed = false;
bool heldForFocus = false;  // a pump held the game still since wasHeldForFocus() last asked
std::string droppedFile;    // the last file dropped on the window, not yet taken

bool isExposure(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

bool stillOpen() {
    if (hangUpRequested()) closed = true;
    return !closed;
}

// What holds the game still: another window has the focus, or the window is
// out of sight (minimised; in the page, another tab or app, or the screen off).
struct Hold {
    bool focusLost = false;
    bool hidden = false;
    bool any() const { return focusLost || hidden; }
};

void handleEvent(const SDL_Event& event, Hold& hold) {
    handleTypingEvent(event);
    switch (event.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) hold.focusLost = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) hold.focusLost = false;
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN) hold.hidden = true;
            if (event.window.event == SDL_WINDOWEVENT_SHOWN) hold.hidden = false;
            break;
        case SDL_MOUSEMOTION:
            trackMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            queueMouseButton(event.button);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            trackFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
            notePressedKey(event.key);
            break;
        case SDL_KEYMAPCHANGED:
            forgetKeyboardLayout();
            break;
        case SDL_DROPFILE:
            droppedFile = event.drop.file;
            SDL_free(event.drop.file);
            break;
        default:
            handlePadEvent(event);
            break;
    }
}

}  // namespace

void openEventPump() { closed = false; }

}  // namespace kit::sdl

namespace kit {

bool pumpEvents() {
    SDL_Event event;
    sdl::Hold hold;
    sdl::pumpPageControls();
    while (SDL_PollEvent(&event)) sdl::handleEvent(event, hold);
    // The game stands still while another window has the focus or it is out
    // of sight, and so does its sound, still showing its last frame where
    // the window is uncovered or resized.
    bool held = hold.any();
    if (held) {
        sdl::pauseAllSound();
        sdl::listenToPads(false);
    }
    while (hold.any() && sdl::stillOpen()) {
        sdl::heldForFocus = true;
        sdl::restWhileHeld();
        bool exposed = false;
        while (SDL_PollEvent(&event)) {
            sdl::handleEvent(event, hold);
            exposed = exposed || sdl::isExposure(event);
        }
        if (exposed) present();
    }
    if (held) {
        sdl::resumeAllSound();
        sdl::listenToPads(true);
    }
    return sdl::stillOpen();
}

bool wasHeldForFocus() {
    bool held = sdl::heldForFocus;
    sdl::heldForFocus = false;
    return held;
}

bool takeDroppedFile(char* path, int size) {
    if (sdl::droppedFile.empty() || size <= 0) return false;
    std::snprintf(path, static_cast<std::size_t>(size), "%s", sdl::droppedFile.c_str());
    sdl::droppedFile.clear();
    return true;
}

}  // namespace kit
