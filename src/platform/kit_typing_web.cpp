// The line the player types in the page: a text field of the page's own
// under the picture (index.html), which the browser types into with its own
// input method, on a phone through its soft keyboard. The kit opens the
// field, reads its line back once a frame and closes it; the field keeps the
// keys typed in it from the game.
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

bool typing = false;
int longest = 0;

// The program run by Node has no page and no field: it types nothing.
EM_JS(void, showTypingField, (const char* text, int most, int left, int top, int width, int height), {
    if (Module.beginTyping) {
        Module.beginTyping(UTF8ToString(text), most, {left : left, top : top, width : width, height : height});
    }
});

// The field's line into `into` (at most `size` bytes with its end); 1 when
// Return was pressed in it since the last call.
EM_JS(int, takeTypedLine, (char* into, int size), {
    const line = Module.takeTypedLine ? Module.takeTypedLine() : {text : "", entered : false};
    stringToUTF8(line.text, into, size);
    return line.entered ? 1 : 0;
});

EM_JS(void, hideTypingField, (), {
    if (Module.endTyping) Module.endTyping();
});

}  // namespace

// The field keeps the keys typed in it; a letter that reaches the game's
// window all the same (typed while the field had lost the focus, or held as
// typing began) is not the game's either, as on the desktop.
bool typingTakesKey(int place) {
    if (!typing || place == SDL_SCANCODE_RETURN || place == SDL_SCANCODE_ESCAPE) return false;
    return (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_SLASH) ||
           (place >= SDL_SCANCODE_KP_DIVIDE && place <= SDL_SCANCODE_KP_PERIOD);
}

// The browser types into the field itself: no event of SDL's is the line's.
void handleTypingEvent(const SDL_Event&) {}

}  // namespace kit::sdl

namespace kit {

void beginTyping(const std::string& text, int longestLine, int left, int top, int width, int height) {
    sdl::longest = longestLine;
    sdl::typing = true;
    sdl::showTypingField(text.c_str(), longestLine, left, top, width, height);
}

Typed typedText() {
    // The page cuts the line to `longest` characters, each at most 4 bytes.
    std::vector<char> line(static_cast<std::size_t>(sdl::longest) * 4 + 1, '\0');
    const bool entered = sdl::takeTypedLine(line.data(), static_cast<int>(line.size())) != 0;
    return {line.data(), "", entered};
}

void endTyping() {
    sdl::typing = false;
    sdl::hideTypingField();
}

}  // namespace kit
