// The line the player types on the desktop: SDL's text input, which goes
// through the system's input method, so Japanese is typed as in any program.
#include <algorithm>
#include <string>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

bool typing = false;
std::string line;
std::string composing;
bool entered = false;
int longest = 0;

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

int charactersIn(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char byte) { return !continuesCharacter(byte); }));
}

// Appends as many of the characters of `text` as the line still takes.
void append(const std::string& text) {
    int room = longest - charactersIn(line);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!continuesCharacter(text[at]) && room-- <= 0) break;
        line += text[at];
    }
}

void dropLastCharacter() {
    while (!line.empty() && continuesCharacter(line.back())) line.pop_back();
    if (!line.empty()) line.pop_back();
}

}  // namespace

bool typingTakesKey(int place) {
    if (!typing || place == SDL_SCANCODE_RETURN || place == SDL_SCANCODE_ESCAPE) return false;
    return (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_SLASH) ||
           (place >= SDL_SCANCODE_KP_DIVIDE && place <= SDL_SCANCODE_KP_PERIOD);
}

void handleTypingEvent(const SDL_Event& event) {
    if (!typing) return;
    switch (event.type) {
        case SDL_TEXTINPUT:
            composing.clear();
            append(event.text.text);
            break;
        case SDL_TEXTEDITING:
            composing = event.edit.text;
            break;
        case SDL_KEYDOWN:
            // While the input method composes, its keys are its own.
            if (!composing.empty()) break;
            if (event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) dropLastCharacter();
            if (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
                entered = true;
            }
            break;
        default:
            break;
    }
}

}  // namespace kit::sdl

namespace kit {

void beginTyping(const std::string& text, int longestLine, int left, int top, int width, int height) {
    sdl::longest = longestLine;
    sdl::line.clear();
    sdl::append(text);
    sdl::composing.clear();
    sdl::entered = false;
    sdl::typing = true;
    // SDL places the input method's window in the window's own points.
    const SDL_Rect& shown = sdl::screen.picture;
    const double across = static_cast<double>(shown.w) / sdl::screen.width / sdl::screen.pixelsPerPoint;
    const double down = static_cast<double>(shown.h) / sdl::screen.height / sdl::screen.pixelsPerPoint;
    SDL_Rect near = {static_cast<int>(shown.x / sdl::screen.pixelsPerPoint + left * across),
                     static_cast<int>(shown.y / sdl::screen.pixelsPerPoint + top * down),
                     static_cast<int>(width * across), static_cast<int>(height * down)};
    SDL_SetTextInputRect(&near);
    SDL_StartTextInput();
}

Typed typedText() {
    Typed typed{sdl::line, sdl::composing, sdl::entered};
    sdl::entered = false;
    return typed;
}

void endTyping() {
    SDL_StopTextInput();
    sdl::typing = false;
    sdl::composing.clear();
}

}  // namespace kit
