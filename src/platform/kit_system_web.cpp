// The page: the canvas is the window, drawn through WebGL where the browser
// has it.
#include "platform/kit_sdl.h"

namespace kit::sdl {

void prepareVideo() {}

bool mayHaveGpu() { return true; }

bool rendersInSoftware(const SDL_RendererInfo& info) { return (info.flags & SDL_RENDERER_SOFTWARE) != 0; }

}  // namespace kit::sdl
