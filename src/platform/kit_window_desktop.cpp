// A window of the game's own on the desktop: the player may resize it or
// have it fill the screen, and waits are short sleeps between looks at the
// events.
#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

Uint32 windowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

bool windowShowsIcon() { return true; }

bool facesReadWhole() { return false; }

void pumpPageControls() {}

void afterPresent() {}

void restWhileHeld() { SDL_Delay(1); }

bool putCanvasOnPage(SDL_Surface*) { return false; }

SDL_Surface* renderWithSystemFonts(const char*, int, SDL_Color) { return nullptr; }

int widthWithSystemFonts(const char*, int) { return 0; }

}  // namespace kit::sdl

namespace kit {

bool takeChosenFile(char*, int) { return false; }

void showUnderPicture(const char*) {}

void offerDataControls(bool) {}

void setFullscreen(bool fullscreen) {
    if (sdl::screen.window != nullptr)
        SDL_SetWindowFullscreen(sdl::screen.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void wait(int ms) {
    for (int step = 0; step < ms; ++step) {
        if (!pumpEvents()) return;
        SDL_Delay(1);
    }
}

}  // namespace kit
