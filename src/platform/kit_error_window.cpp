// The error box of our own, for desktops where the system's cannot be shown:
// SDL's box on X11 needs the server's core fonts, which many a minimal
// desktop lacks. Drawn with SDL_ttf and whatever face there is; without any
// face it is still a window with an OK button, and stderr has the message.
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

constexpr int kTextSize = 16;  // pixels of a line of the message
constexpr int kMargin = 24;
constexpr int kLineGap = 4;
constexpr int kMinWidth = 320;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr SDL_Color kInk = {0, 0, 0, 255};
constexpr SDL_Color kPaper = {240, 240, 240, 255};
constexpr SDL_Color kButtonFace = {225, 225, 225, 255};
constexpr SDL_Color kButtonEdge = {110, 110, 110, 255};

struct ErrorWindow {
    SDL_Window* window = nullptr;
    std::vector<SDL_Surface*> lines;  // the message, a picture per line
    SDL_Surface* ok = nullptr;        // the button's label
    SDL_Rect button = {};
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

SDL_Surface* renderLine(TTF_Font* font, const std::string& line) {
    // An empty line renders as nothing; it still takes its height.
    if (font == nullptr || line.empty()) return nullptr;
    return TTF_RenderUTF8_Blended(font, line.c_str(), kInk);
}

Uint32 mapped(SDL_Surface* surface, SDL_Color colour) {
    return SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
}

void paint(const ErrorWindow& box) {
    SDL_Surface* shown = SDL_GetWindowSurface(box.window);
    if (shown == nullptr) return;
    SDL_FillRect(shown, nullptr, mapped(shown, kPaper));
    int y = kMargin;
    for (SDL_Surface* line : box.lines) {
        if (line != nullptr) {
            SDL_Rect place = {kMargin, y, line->w, line->h};
            SDL_BlitSurface(line, nullptr, shown, &place);
        }
        y += kTextSize + kLineGap;
    }
    SDL_FillRect(shown, &box.button, mapped(shown, kButtonEdge));
    SDL_Rect face = {box.button.x + 1, box.button.y + 1, box.button.w - 2, box.button.h - 2};
    SDL_FillRect(shown, &face, mapped(shown, kButtonFace));
    if (box.ok != nullptr) {
        SDL_Rect place = {box.button.x + (box.button.w - box.ok->w) / 2, box.button.y + (box.button.h - box.ok->h) / 2,
                          box.ok->w, box.ok->h};
        SDL_BlitSurface(box.ok, nullptr, shown, &place);
    }
    SDL_UpdateWindowSurface(box.window);
}

bool inside(const SDL_Rect& rect, int x, int y) {
    SDL_Point point = {x, y};
    return SDL_PointInRect(&point, &rect) == SDL_TRUE;
}

bool isDismissKey(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE; }

// Until Return, Esc, the button or the window's close button.
void runUntilDismissed(const ErrorWindow& box) {
    Uint32 id = SDL_GetWindowID(box.window);
    bool pressedOnButton = false;
    SDL_Keycode pressedKey = SDLK_UNKNOWN;
    SDL_Event event;
    while (true) {
        // A wait that ends without an event, for whatever reason, leaves the box up.
        if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
        switch (event.type) {
            case SDL_QUIT:
                return;
            case SDL_WINDOWEVENT:
                if (event.window.windowID != id) break;
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) paint(box);
                break;
            // Ended on the key's release, as the system's box does, so that
            // the release does not land in whatever window comes next.
            case SDL_KEYDOWN:
                pressedKey = isDismissKey(event.key.keysym.sym) ? event.key.keysym.sym : SDLK_UNKNOWN;
                break;
            case SDL_KEYUP:
                if (pressedKey != SDLK_UNKNOWN && event.key.keysym.sym == pressedKey) return;
                break;
            case SDL_MOUSEBUTTONDOWN:
                pressedOnButton = event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT &&
                                  inside(box.button, event.button.x, event.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (pressedOnButton && event.button.windowID == id &&
                    inside(box.button, event.button.x, event.button.y))
                    return;
                pressedOnButton = false;
                break;
            default:
                break;
        }
    }
}

}  // namespace

bool showOwnErrorBox(const char* caption, const char* message) {
    bool startedVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (startedVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool startedText = TTF_WasInit() == 0;
    if (startedText) TTF_Init();

    ErrorWindow box;
    TTF_Font* font = openMessageFont(kTextSize);
    int textWidth = 0;
    std::vector<std::string> lines = splitLines(message);
    for (const std::string& line : lines) {
        SDL_Surface* picture = renderLine(font, line);
        if (picture != nullptr) textWidth = std::max(textWidth, picture->w);
        box.lines.push_back(picture);
    }
    box.ok = renderLine(font, "OK");
    if (font != nullptr) TTF_CloseFont(font);

    int width = std::max(kMinWidth, textWidth + 2 * kMargin);
    int textHeight = static_cast<int>(lines.size()) * (kTextSize + kLineGap);
    int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    box.button = {(width - kButtonWidth) / 2, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
    box.window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_ALWAYS_ON_TOP);
    bool shown = box.window != nullptr;
    if (shown) {
        SDL_RaiseWindow(box.window);
        paint(box);
        runUntilDismissed(box);
        SDL_DestroyWindow(box.window);
    }

    for (SDL_Surface* line : box.lines) SDL_FreeSurface(line);
    SDL_FreeSurface(box.ok);
    if (startedText) TTF_Quit();
    if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace kit::sdl
