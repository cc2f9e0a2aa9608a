// What the SDL kit's files share, and a few read-backs for the kit tests.
// Only src/platform and tests/platform include this header.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace kit::sdl {

// The window and what draws into it. The game draws into an offscreen picture
// of the game's size, so that the picture is kept across presents whatever the
// renderer does with its back buffer; present() scales it into the window,
// which may be any size. With a GPU the picture is `canvas`, a texture of the
// window's renderer. Without one it is `canvasSurface`, pixels of our own that
// a software renderer draws into, shown through the window's surface: the kit
// can then work on the pixels itself where SDL's software blending is slow.
struct Screen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // draws the game's picture
    SDL_Texture* canvas = nullptr;
    SDL_Surface* canvasSurface = nullptr;
    int width = 800;
    int height = 600;
    SDL_Rect picture = {0, 0, 800, 600};  // where the canvas was last shown, in window pixels
    bool fillsWindow = true;              // no black bars around the picture
    double pixelsPerPoint = 1.0;          // window pixels per unit of mouse position
    bool blending = false;
    Uint8 weight = 255;  // alpha of everything drawn while blending is on
    SDL_Color transparent = {255, 0, 255, 255};
};
extern Screen screen;

// UTF-8 of the first `bytes` bytes of a CP932 text. The result lives until the
// next call. An unknown byte becomes '?'; a lead byte cut off at the end is
// dropped.
const char* toUtf8(const char* text, std::size_t bytes);
void closeConverter();

// Alpha modulation and blend mode for a texture drawn now.
void prepareTexture(SDL_Texture* texture, bool useAlpha);
// Frees the turned copies of pictures that drawing keeps for reuse; before the
// renderer goes, and with the images.
void releaseDrawingCaches();

// Called by the event pump for every mouse event.
void queueMouseButton(const SDL_MouseButtonEvent& event);
void trackMouseMotion(const SDL_MouseMotionEvent& event);
void clearMouseQueues();
// Set-up and shutdown of the sound device and the font lookup.
void openAudio();
void closeAudio();
void closeFontLookup();

// Read-backs for the kit tests

// The colour of one pixel of the game picture as 0xRRGGBB.
std::uint32_t readPixel(int x, int y);
// The colour of one pixel of the window as last presented, in window pixels.
std::uint32_t readWindowPixel(int x, int y);
const char* rendererName();
// Text pictures made so far (cache misses).
int textRenders();
// True when the font's face has a glyph for every character of the UTF-8 text.
bool fontHasGlyphs(int font, const char* utf8);
// Path of the face file that the font was opened from.
const char* fontFile(int font);

}  // namespace kit::sdl
