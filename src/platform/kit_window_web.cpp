// The page's side of the kit. The game's thread is the page's: a wait hands
// it back to the browser, which runs its events, timers, sound and drawing
// until the wait is over (Asyncify unwinds the game's stack and rebuilds it),
// so the game's loop runs unchanged. The canvas keeps the picture's size and
// the page scales it.
#include <emscripten.h>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

bool yielded = false;  // the browser has had the thread since the last present

// A message to ourselves comes back as soon as the browser has run what is
// due, without the 4 ms floor of a chain of timers.
EM_ASYNC_JS(void, yieldToBrowser, (), {
    await new Promise(function(resolve) {
        const channel = new MessageChannel();
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(0);
    });
});

}  // namespace

Uint32 windowFlags() { return 0; }

// A frame that leaves no time to wait still lets the page show it and hand
// over the mouse.
void afterPresent() {
    if (!yielded) yieldToBrowser();
    yielded = false;
}

}  // namespace kit::sdl

namespace kit {

void wait(int ms) {
    sdl::yielded = true;
    if (!pumpEvents()) return;
    emscripten_sleep(static_cast<unsigned>(ms));
}

}  // namespace kit
