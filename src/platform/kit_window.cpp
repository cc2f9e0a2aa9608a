// The window, the renderer, time and the error box.
// - opening: display check, data folder, window at the desktop's scale,
//   renderer choice (accelerated, else the software canvas of our own);
// - each frame: the picture placed between black bars and presented;
// - pixels read back for tests, the error report, and the kit's set-up and
//   run calls;
// - the window's flags, fullscreen, waits and what follows a present are the
//   platform's (kit_window_desktop.cpp, kit_window_web.cpp); its events, the
//   focus hold and dropped files are kit_events.cpp's.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

Screen screen;

namespace {

std::string caption;
std::string iconPath;

bool explicitVideoDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && driver[0] != '\0';
}

// How many times the picture's size the window opens at. Where SDL scales
// windows itself (Wayland, macOS) the window's pixels already outnumber its
// points and nothing more is needed; X11 reports no scale, so there the
// desktop's GDK_SCALE counts, as far as the window still fits on the desktop.
int desktopScale(SDL_Window* window) {
    int points = 0;
    int pixels = 0;
    int ignored = 0;
    SDL_GetWindowSize(window, &points, &ignored);
    SDL_GetWindowSizeInPixels(window, &pixels, &ignored);
    if (pixels > points) return 1;
    const char* setting = std::getenv("GDK_SCALE");
    if (setting == nullptr) return 1;
    char* end = nullptr;
    long asked = std::strtol(setting, &end, 10);
    if (end == setting || *end != '\0' || asked < 2) return 1;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &desktop) != 0) return 1;
    long fits = std::min(desktop.w / screen.width, desktop.h / screen.height);
    return static_cast<int>(std::max(1L, std::min(asked, fits)));
}

// One line of our own where SDL would leave the player with nothing or with
// a line from a display probe: what was tried, and what is needed.
void reportNoDisplay() {
    auto setting = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(name) + (value != nullptr && value[0] != '\0' ? "=" + std::string(value) : " unset");
    };
    std::fprintf(stderr,
                 "nemoris: no display to open the window on (tried X11 with %s and Wayland with %s); "
                 "start the game in a desktop session or set DISPLAY\n",
                 setting("DISPLAY").c_str(), setting("WAYLAND_DISPLAY").c_str());
}

// A game started from another folder (a shortcut, a file manager) finds its
// data beside the program. The installed launcher starts it in a folder of
// the player's own that has data/, so that one is kept.
void findDataFolder() {
    std::error_code error;
    if (std::filesystem::is_directory("data", error)) return;
    char* base = SDL_GetBasePath();
    if (base == nullptr) return;
    std::filesystem::path folder = base;
    SDL_free(base);
    if (std::filesystem::is_directory(folder / "data", error)) std::filesystem::current_path(folder, error);
}

SDL_Window* openWindow() {
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width,
                                          screen.height, SDL_WINDOW_HIDDEN | windowFlags());
    if (window == nullptr) return nullptr;
    int scale = desktopScale(window);
    if (scale > 1) {
        SDL_SetWindowSize(window, screen.width * scale, screen.height * scale);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Below half size the texts no longer read.
    SDL_SetWindowMinimumSize(window, screen.width / 2, screen.height / 2);
    SDL_ShowWindow(window);
    return window;
}

// The picture as pixels of our own in the window's format, drawn by a
// software renderer and shown through the window's own framebuffer (not one
// more GL texture behind it).
bool openSoftwareCanvas() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The channel order of the window's own pixels, so that showing the
    // picture is a copy: the page's canvas keeps BGR where its display says RGB.
    SDL_Surface* shown = SDL_GetWindowSurface(screen.window);
    Uint32 format = shown != nullptr ? shown->format->format : SDL_GetWindowPixelFormat(screen.window);
    // Sprites are blended in with their alpha in the canvas's spare top byte.
    if (format != SDL_PIXELFORMAT_BGR888) format = SDL_PIXELFORMAT_RGB888;
    screen.canvasSurface = SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, format);
    if (screen.canvasSurface == nullptr) return false;
    screen.renderer = SDL_CreateSoftwareRenderer(screen.canvasSurface);
    return screen.renderer != nullptr;
}

// The accelerated renderer, unless its GL is itself software; then SDL's
// software renderer on a fresh window that carries no GL context.
// SDL_RENDER_DRIVER, when set, chooses instead.
bool openRenderer() {
    const char* forced = std::getenv("SDL_RENDER_DRIVER");
    if (forced != nullptr && forced[0] != '\0') {
        if (std::strcmp(forced, "software") == 0) return openSoftwareCanvas();
        screen.renderer = SDL_CreateRenderer(screen.window, -1, 0);
        return screen.renderer != nullptr;
    }
    if (mayHaveGpu()) {
        screen.renderer = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_ACCELERATED);
        if (screen.renderer != nullptr) {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(screen.renderer, &info);
            if (!rendersInSoftware(info)) return true;
            SDL_DestroyRenderer(screen.renderer);
            screen.renderer = nullptr;
            SDL_DestroyWindow(screen.window);
            screen.window = openWindow();
            if (screen.window == nullptr) return false;
        }
    }
    return openSoftwareCanvas();
}

// Fits the picture into the window's pixels keeping its shape, centred
// between black bars; called while the window is the renderer's target. At a
// whole multiple of its size every game pixel becomes an even square of
// window pixels (nearest neighbour: sharp). At any other size nearest
// neighbour would make some game pixels a window pixel wider than others,
// and lines and letters would change thickness as they move; linear
// filtering keeps them even at the price of a slight softness.
bool wholeMultiple() { return screen.picture.w % screen.width == 0; }

void placePicture() {
    int outputWidth = 0;
    int outputHeight = 0;
    if (screen.canvasSurface != nullptr) {
        SDL_GetWindowSizeInPixels(screen.window, &outputWidth, &outputHeight);
    } else {
        SDL_GetRendererOutputSize(screen.renderer, &outputWidth, &outputHeight);
    }
    int pointsWidth = 0;
    int pointsHeight = 0;
    SDL_GetWindowSize(screen.window, &pointsWidth, &pointsHeight);
    screen.pixelsPerPoint = pointsWidth > 0 ? static_cast<double>(outputWidth) / pointsWidth : 1.0;
    SDL_Rect picture;
    if (outputWidth * screen.height <= outputHeight * screen.width) {
        picture.w = outputWidth;
        picture.h = outputWidth * screen.height / screen.width;
    } else {
        picture.h = outputHeight;
        picture.w = outputHeight * screen.width / screen.height;
    }
    picture.x = (outputWidth - picture.w) / 2;
    picture.y = (outputHeight - picture.h) / 2;
    screen.fillsWindow = picture.w == outputWidth && picture.h == outputHeight;
    if (SDL_RectEquals(&picture, &screen.picture)) return;
    screen.picture = picture;
    if (screen.canvas != nullptr)
        SDL_SetTextureScaleMode(screen.canvas, wholeMultiple() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

bool openCanvas() {
    if (screen.canvasSurface != nullptr) {
        screen.picture = {};
        placePicture();
        SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
        SDL_RenderClear(screen.renderer);
        return true;
    }
    Uint32 format = SDL_GetWindowPixelFormat(screen.window);
    screen.canvas = SDL_CreateTexture(screen.renderer, format, SDL_TEXTUREACCESS_TARGET, screen.width, screen.height);
    if (screen.canvas == nullptr) {
        screen.canvas = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          screen.width, screen.height);
    }
    if (screen.canvas == nullptr) return false;
    SDL_SetTextureBlendMode(screen.canvas, SDL_BLENDMODE_NONE);
    screen.picture = {};
    placePicture();
    SDL_SetRenderTarget(screen.renderer, screen.canvas);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    return true;
}

void presentSoftwareCanvas() {
    paintPendingFill();
    SDL_RenderFlush(screen.renderer);
    if (putCanvasOnPage(screen.canvasSurface)) return;
    SDL_Surface* shown = SDL_GetWindowSurface(screen.window);
    if (shown == nullptr) return;
    placePicture();
    // A picture filling the window covers last frame's; bars need painting.
    if (!screen.fillsWindow) SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    SDL_Rect picture = screen.picture;
    if (picture.w == screen.width && picture.h == screen.height) {
        SDL_BlitSurface(screen.canvasSurface, nullptr, shown, &picture);
    } else if (wholeMultiple()) {
        SDL_BlitScaled(screen.canvasSurface, nullptr, shown, &picture);
    } else {
        SDL_SoftStretchLinear(screen.canvasSurface, nullptr, shown, &picture);
    }
    SDL_UpdateWindowSurface(screen.window);
}

// The largest icon that desktops show; far below what X takes in one request.
constexpr int kLargestIconSide = 256;

// The icon scaled to fit kLargestIconSide, keeping its shape; frees `icon`.
SDL_Surface* shrunkIcon(SDL_Surface* icon) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(icon);
    if (argb == nullptr) return nullptr;
    double scale = static_cast<double>(kLargestIconSide) / std::max(argb->w, argb->h);
    int width = std::max(1, static_cast<int>(argb->w * scale));
    int height = std::max(1, static_cast<int>(argb->h * scale));
    SDL_Surface* shrunk = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shrunk != nullptr && SDL_SoftStretchLinear(argb, nullptr, shrunk, nullptr) != 0) {
        SDL_FreeSurface(shrunk);
        shrunk = nullptr;
    }
    SDL_FreeSurface(argb);
    return shrunk;
}

void applyIcon() {
    if (screen.window == nullptr || iconPath.empty() || !windowShowsIcon()) return;
    SDL_Surface* icon = IMG_Load(iconPath.c_str());
    // A huge icon would end the program with an X error.
    if (icon != nullptr && (icon->w > kLargestIconSide || icon->h > kLargestIconSide)) icon = shrunkIcon(icon);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(screen.window, icon);
    SDL_FreeSurface(icon);
}

void closeWindow() {
    releaseDrawingCaches();
    if (screen.canvas != nullptr) SDL_DestroyTexture(screen.canvas);
    if (screen.renderer != nullptr) SDL_DestroyRenderer(screen.renderer);
    if (screen.canvasSurface != nullptr) SDL_FreeSurface(screen.canvasSurface);
    if (screen.window != nullptr) SDL_DestroyWindow(screen.window);
    screen.canvas = nullptr;
    screen.canvasSurface = nullptr;
    screen.renderer = nullptr;
    screen.window = nullptr;
    screen.fillPending = false;
}

}  // namespace

std::uint32_t readPixel(int x, int y) {
    paintPendingFill();
    SDL_Rect one = {x, y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(screen.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel & 0xFFFFFFu;
}

std::uint32_t readWindowPixel(int x, int y) {
    if (screen.canvasSurface != nullptr) {
        paintPendingFill();
        SDL_Surface* shown = SDL_GetWindowSurface(screen.window);
        Uint32 pixel = 0;
        SDL_LockSurface(shown);
        std::memcpy(&pixel, static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
        SDL_UnlockSurface(shown);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, shown->format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    }
    SDL_SetRenderTarget(screen.renderer, nullptr);
    std::uint32_t pixel = readPixel(x, y);
    SDL_SetRenderTarget(screen.renderer, screen.canvas);
    return pixel;
}

void reportError(const char* title, const char* message) {
    std::fprintf(stderr, "%s: %s\n", title, message);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, nullptr) != 0) {
        showOwnErrorBox(title, message);
    }
}

const char* rendererName() {
    SDL_RendererInfo info;
    if (screen.renderer == nullptr || SDL_GetRendererInfo(screen.renderer, &info) != 0) return "";
    return info.name;
}

}  // namespace kit::sdl

namespace kit {

using sdl::screen;

void setWindowCaption(const char* text) {
    sdl::caption = sdl::toUtf8(text, std::strlen(text));
    if (screen.window != nullptr) SDL_SetWindowTitle(screen.window, sdl::caption.c_str());
}

void setGraphMode(int width, int height) {
    screen.width = width;
    screen.height = height;
}

void setWindowIcon(const char* path) {
    sdl::iconPath = path;
    sdl::applyIcon();
}

bool start() {
    sdl::findDataFolder();
    // A truncated WAV is a broken file, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    // A finger is the kit's own left button (kit_input.cpp); SDL's mouse
    // made of the same touch would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl::prepareVideo();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        sdl::reportNoDisplay();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; the game
    // would run invisibly, so that is no start unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (invisible && !sdl::explicitVideoDriver()) {
        sdl::reportNoDisplay();
        SDL_Quit();
        return false;
    }
    // Without a Japanese face every text would be blank: nothing to read or click.
    if (!sdl::requireJapaneseFace()) {
        shutdown();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    sdl::openEventPump();
    screen.blending = false;
    screen.weight = 255;
    screen.window = sdl::openWindow();
    if (screen.window == nullptr || !sdl::openRenderer() || !sdl::openCanvas()) {
        sdl::closeWindow();
        shutdown();
        return false;
    }
    sdl::applyIcon();
    sdl::openAudio();
    sdl::openPads();
    sdl::catchSignals();
    return true;
}

void shutdown() {
    releaseAllImages();
    releaseAllSounds();
    releaseAllFonts();
    sdl::closeAudio();
    sdl::closeWindow();
    sdl::closePads();
    sdl::clearInputQueues();
    sdl::closeConverter();
    sdl::closeFontLookup();
    sdl::releaseHangUp();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

void setTransparentColor(int r, int g, int b) {
    screen.transparent = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 255};
}

void present() {
    if (screen.renderer == nullptr) return;
    if (screen.canvasSurface != nullptr) {
        sdl::presentSoftwareCanvas();
        sdl::afterPresent();
        return;
    }
    SDL_SetRenderTarget(screen.renderer, nullptr);
    sdl::placePicture();
    // A picture filling the window covers last frame's; bars need painting.
    if (!screen.fillsWindow) {
        SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
        SDL_RenderClear(screen.renderer);
    }
    SDL_RenderCopy(screen.renderer, screen.canvas, nullptr, &screen.picture);
    SDL_RenderPresent(screen.renderer);
    SDL_SetRenderTarget(screen.renderer, screen.canvas);
    sdl::afterPresent();
}

int milliseconds() { return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFFu); }

void showErrorBox(const char* message, const char* caption) {
    std::string text = sdl::toUtf8(message, std::strlen(message));
    std::string title = sdl::toUtf8(caption, std::strlen(caption));
    sdl::reportError(title.c_str(), text.c_str());
}

}  // namespace kit
