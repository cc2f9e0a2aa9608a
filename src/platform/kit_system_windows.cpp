// Windows: the program's own icon, a DPI-aware window, Direct3D.
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// The icon compiled into the program (packaging/windows/nemoris.rc), so the
// window, the taskbar and Explorer all show the same one in every size.
constexpr const char* kIconResource = "101";

}  // namespace

void prepareVideo() {
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, kIconResource);
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON_SMALL, kIconResource);
    // The window opens at the desktop's scale, measured in points, and is
    // drawn at its full count of pixels rather than blurred up by Windows;
    // the mouse then comes in points, which the kit maps back to game pixels.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
}

// Direct3D is always worth a try; where it cannot start, SDL's own software
// renderer draws.
bool mayHaveGpu() { return true; }

bool rendersInSoftware(const SDL_RendererInfo& info) { return (info.flags & SDL_RENDERER_SOFTWARE) != 0; }

}  // namespace kit::sdl
