// The page's side of the kit. The game's thread is the page's: a wait hands
// it back to the browser, which runs its events, timers, sound and drawing
// until the wait is over (Asyncify unwinds the game's stack and rebuilds it),
// so the game's loop runs unchanged. The canvas keeps the picture's size and
// the page scales it.
#include <emscripten.h>

#include <cstring>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// The page names the files dropped on it short.
constexpr int kDroppedPathBytes = 256;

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

// A control of the page beside the picture (the pause, the export) counts
// its presses, from the game's first look at it on, until the game takes them.
EM_JS(int, takeControlPresses, (const char* id), {
    const name = UTF8ToString(id);
    const control = document.getElementById(name);
    if (!control) return 0;
    Module.controlPresses = Module.controlPresses || {};
    if (!(name in Module.controlPresses)) {
        Module.controlPresses[name] = 0;
        control.addEventListener("click", function() { Module.controlPresses[name] += 1; });
    }
    const presses = Module.controlPresses[name];
    Module.controlPresses[name] = 0;
    return presses;
});

// The path of the file the page last put in its memory and named in the
// Module's field (droppedPath from a drop, chosenPath from the import
// control's picker), into `path` (at most `size` bytes with its end); 0 when
// none came since the last call.
EM_JS(int, takePagePath, (const char* field, char* path, int size), {
    const name = UTF8ToString(field);
    const taken = Module[name];
    Module[name] = null;
    if (!taken) return 0;
    stringToUTF8(taken, path, size);
    return 1;
});

EM_JS(void, showDataControls, (int shown), {
    if (typeof document === "undefined") return;
    document.getElementById("export").hidden = !shown;
    document.getElementById("import").hidden = !shown;
});

EM_JS(void, showPageLine, (const char* utf8), {
    if (Module.showUnderPicture) Module.showUnderPicture(UTF8ToString(utf8));
});

// A key pressed as the player presses it: the kit counts its press.
void pushKeyPress(SDL_Scancode scancode, SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.windowID = SDL_GetWindowID(screen.window);
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

bool fullscreenAsked = false;  // as the game last asked

// The whole page fills the screen, its controls with it, or goes back. A
// browser lets a page do so only just after the player's press, so a saved
// fullscreen is not taken up at the start.
EM_JS(void, turnPageFullscreen, (), {
    const pressed = navigator.userActivation ? navigator.userActivation.isActive : true;
    if (!pressed || !document.fullscreenEnabled) return;
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
    } else {
        document.documentElement.requestFullscreen({navigationUI : "hide"}).catch(function() {});
    }
});

}  // namespace

Uint32 windowFlags() { return 0; }

bool windowShowsIcon() { return false; }

bool facesReadWhole() { return true; }

// A file dropped on the page comes as one dropped on a desktop's window. A
// press of the pause control is the Esc key, which pauses and resumes, and
// one of the export control the E key, which writes the player's data. The
// sound device opens once the player's first gesture has made it, and the
// sounds go on while the browser keeps them silent.
void pumpPageControls() {
    openSoundDeviceOnceMade();
    playSoundsUnheard();
    char path[kDroppedPathBytes];
    if (takePagePath("droppedPath", path, kDroppedPathBytes) == 1) {
        SDL_Event drop{};
        drop.type = SDL_DROPFILE;
        drop.drop.windowID = SDL_GetWindowID(screen.window);
        drop.drop.file = SDL_strdup(path);
        if (SDL_PushEvent(&drop) != 1) SDL_free(drop.drop.file);
    }
    if (takeControlPresses("export") > 0) pushKeyPress(SDL_SCANCODE_E, SDLK_e);
    if (takeControlPresses("pause") > 0) pushKeyPress(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
}

// A frame that leaves no time to wait still lets the page show it and hand
// over the mouse.
void afterPresent() {
    if (!yielded) yieldToBrowser();
    yielded = false;
}

void restWhileHeld() { emscripten_sleep(1); }

namespace {

// The page's canvas element is the picture's size, and the kit's canvas
// keeps the page's channel order: a frame goes over in one copy.
EM_JS(void, putFrame, (const void* pixels, int width, int height), {
    if (Module.frameCanvas !== Module.canvas) {
        Module.frameContext = Module.canvas.getContext("2d");
        Module.frameImage = Module.frameContext.createImageData(width, height);
        Module.frameCanvas = Module.canvas;
    }
    Module.frameImage.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    Module.frameContext.putImageData(Module.frameImage, 0, 0);
});

// The page's faces hold only the characters of the game's own texts; a
// player's name may need any other, which the browser's fonts have. Lines
// are `size` pixels high, the text's top at the line's.
EM_JS(int, systemTextWidth, (const char* utf8, int size), {
    if (typeof document === "undefined") return 0;
    if (!Module.systemText) Module.systemText = document.createElement("canvas").getContext("2d", {willReadFrequently: true});
    const context = Module.systemText;
    context.font = "bold " + Math.round(size * 0.8) + "px sans-serif";
    return Math.ceil(context.measureText(UTF8ToString(utf8)).width);
});

EM_JS(void, drawSystemText, (const char* utf8, int size, int red, int green, int blue, int width, void* into), {
    const context = Module.systemText;
    context.canvas.width = width;
    context.canvas.height = size;
    context.font = "bold " + Math.round(size * 0.8) + "px sans-serif";
    context.textBaseline = "top";
    context.fillStyle = "rgb(" + red + "," + green + "," + blue + ")";
    context.fillText(UTF8ToString(utf8), 0, Math.round(size * 0.2));
    HEAPU8.set(context.getImageData(0, 0, width, size).data, into);
});

}  // namespace

SDL_Surface* renderWithSystemFonts(const char* utf8, int size, SDL_Color color) {
    const int width = systemTextWidth(utf8, size);
    if (width <= 0 || size <= 0) return nullptr;
    // The canvas's bytes are red, green, blue, alpha in that order.
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (line == nullptr) return nullptr;
    drawSystemText(utf8, size, color.r, color.g, color.b, width, line->pixels);
    return line;
}

int widthWithSystemFonts(const char* utf8, int size) { return systemTextWidth(utf8, size); }

// SDL's own way copies the frame twice more and sets every pixel's alpha in
// the page's script, which a browser runs slowly until it has seen it often:
// the first frames took tens of milliseconds each.
bool putCanvasOnPage(SDL_Surface* canvas) {
    if (canvas->format->format != SDL_PIXELFORMAT_BGR888 || canvas->pitch != canvas->w * 4) return false;
    auto* pixels = static_cast<Uint32*>(canvas->pixels);
    // The spare byte after R, G and B is the page's alpha.
    const Uint32 opaque = ~(canvas->format->Rmask | canvas->format->Gmask | canvas->format->Bmask);
    const int count = canvas->w * canvas->h;
    for (int pixel = 0; pixel < count; ++pixel) pixels[pixel] |= opaque;
    putFrame(pixels, canvas->w, canvas->h);
    return true;
}

}  // namespace kit::sdl

namespace kit {

bool takeChosenFile(char* path, int size) { return size > 0 && sdl::takePagePath("chosenPath", path, size) == 1; }

void showUnderPicture(const char* text) { sdl::showPageLine(sdl::toUtf8(text, std::strlen(text))); }

void offerDataControls(bool offered) { sdl::showDataControls(offered ? 1 : 0); }

// The player may leave the page's fullscreen with the browser's own Esc or
// the page's control, unknown to the game: a change of the game's wish turns
// the page over from however it stands, so the key works at its first press.
void setFullscreen(bool fullscreen) {
    if (fullscreen != sdl::fullscreenAsked) sdl::turnPageFullscreen();
    sdl::fullscreenAsked = fullscreen;
}

void wait(int ms) {
    sdl::yielded = true;
    if (!pumpEvents()) return;
    emscripten_sleep(static_cast<unsigned>(ms));
}

}  // namespace kit
