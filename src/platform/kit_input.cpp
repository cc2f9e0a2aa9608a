// The mouse: button changes queued in order, the position in game pixels.
#include <cmath>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// The changes of one button not yet handed to the game, oldest first.
struct ButtonQueue {
    static constexpr int kCapacity = 32;
    bool changes[kCapacity];  // the state after each change: true = down
    int first = 0;
    int count = 0;
    bool state = false;  // as last handed to the game

    bool newest() const { return count == 0 ? state : changes[(first + count - 1) % kCapacity]; }

    void push(bool down) {
        if (down == newest()) return;
        // A full queue drops its newest change together with this one, which
        // undoes it: the latest state is still right.
        if (count == kCapacity) {
            --count;
            return;
        }
        changes[(first + count) % kCapacity] = down;
        ++count;
    }

    bool take() {
        if (count > 0) {
            state = changes[first];
            first = (first + 1) % kCapacity;
            --count;
        }
        return state;
    }
};

ButtonQueue leftButton;
ButtonQueue rightButton;

}  // namespace

void queueMouseButton(const SDL_MouseButtonEvent& event) {
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (event.button == SDL_BUTTON_LEFT) leftButton.push(down);
    if (event.button == SDL_BUTTON_RIGHT) rightButton.push(down);
}

void clearMouseQueues() {
    leftButton = ButtonQueue();
    rightButton = ButtonQueue();
}

}  // namespace kit::sdl

namespace kit {

int mouseButtons() {
    int bits = 0;
    if (sdl::leftButton.take()) bits |= kMouseLeft;
    if (sdl::rightButton.take()) bits |= kMouseRight;
    return bits;
}

Point mousePosition() {
    int windowX = 0;
    int windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    if (sdl::screen.renderer == nullptr) return {windowX, windowY};
    float x = 0.0f;
    float y = 0.0f;
    SDL_RenderWindowToLogical(sdl::screen.renderer, windowX, windowY, &x, &y);
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

}  // namespace kit
