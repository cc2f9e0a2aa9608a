// The page: the canvas is the window, drawn through WebGL where the browser
// draws it with a graphics card.
#include <emscripten.h>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// A WebGL the browser draws in software (SwiftShader, Mesa's llvmpipe) costs
// far more per frame than the kit's own canvas. The page asks which it has
// while the program downloads (index.html); unasked, the renderer SDL is
// given is looked at (rendersInSoftware).
EM_JS(int, hasHardwareWebGl, (), { return Module.drawsOnGpu === false ? 0 : 1; });

}  // namespace

// The kit hands the browser the thread itself, at least once a frame
// (kit_window_web.cpp). SDL's own waits would come from inside its presents,
// through calls the page's build does not prepare to be paused (cmake/web.cmake).
void prepareVideo() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }

bool mayHaveGpu() { return hasHardwareWebGl() != 0; }

bool rendersInSoftware(const SDL_RendererInfo& info) { return (info.flags & SDL_RENDERER_SOFTWARE) != 0; }

}  // namespace kit::sdl
