// The page: the canvas is the window, drawn through WebGL where the browser
// draws it with a graphics card.
#include <emscripten.h>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// A WebGL the browser draws in software (SwiftShader, Mesa's llvmpipe) costs
// far more per frame than the kit's own canvas. A canvas keeps the first
// kind of drawing asked of it, so this is asked of a canvas of its own.
EM_JS(int, hasHardwareWebGl, (), {
    const gl = document.createElement("canvas").getContext("webgl");
    if (!gl) return 0;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    const lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    const software = [ "SwiftShader", "llvmpipe", "softpipe", "Software" ];
    return software.some(function(name) { return renderer.indexOf(name) >= 0; }) ? 0 : 1;
});

}  // namespace

// The kit hands the browser the thread itself, at least once a frame
// (kit_window_web.cpp). SDL's own waits would come from inside its presents,
// through calls the page's build does not prepare to be paused (cmake/web.cmake).
void prepareVideo() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }

bool mayHaveGpu() { return hasHardwareWebGl() != 0; }

bool rendersInSoftware(const SDL_RendererInfo& info) { return (info.flags & SDL_RENDERER_SOFTWARE) != 0; }

}  // namespace kit::sdl
