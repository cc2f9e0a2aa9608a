// What the SDL kit's files share, and a few read-backs for the kit tests.
// Only src/platform and tests/platform include this header.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_aim.h"

namespace kit::sdl {

// A file read whole, for the decoders that read in many small pieces (faces,
// pictures, the page's sounds): each read of a file is a call into the
// page's file system, slow there.
struct WholeFile {
    std::size_t size = 0;  // before the bytes, which set it as they are read
    std::unique_ptr<void, decltype(&SDL_free)> bytes{nullptr, SDL_free};

    explicit WholeFile(const char* path) : bytes(SDL_LoadFile(path, &size), SDL_free) {}
    // The bytes as a stream that the file outlives; null when it could not be read.
    SDL_RWops* open() const {
        if (bytes == nullptr || size > static_cast<std::size_t>(SDL_MAX_SINT32)) return nullptr;
        return SDL_RWFromConstMem(bytes.get(), static_cast<int>(size));
    }
};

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
    // A fill of the whole canvas not yet painted: each frame begins with one,
    // and most screens then cover it at once with a picture of their own.
    bool fillPending = false;
    Color pendingFill = 0;
};
extern Screen screen;

// Paints the whole-canvas fill still pending, before anything else is drawn
// or read: every way onto or out of our own canvas calls it first.
void paintPendingFill();

// What differs between platforms, a file each: how texts become UTF-8, where
// the faces come from, which renderer draws, hang-ups, and whether the game
// has a window of its own or is a web page (kit_window_{desktop,web}.cpp).

// UTF-8 of the first `bytes` bytes of a CP932 text. The result lives until the
// next call. An unknown byte becomes '?'; a lead byte cut off at the end is
// dropped.
const char* toUtf8(const char* text, std::size_t bytes);
void closeConverter();

struct FaceFile {
    std::string path;
    int index = 0;          // of the face within a collection file
    bool bold = false;      // the face is drawn bold already
    bool japanese = false;  // has the glyphs of Japanese
};
// The face file for `family`. With `exact`, only a face of that very family
// will do; without, the face offered in its place.
bool findFace(const char* family, int thickness, bool exact, FaceFile& found);

// The language of a locale's or a browser's name ("ja_JP.UTF-8", "en-US"):
// its letters before the territory, in lower case; empty for "C" and "POSIX",
// which name none.
inline std::string languageOfLocale(const char* name) {
    std::string code;
    for (const char* c = name; (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'); ++c) {
        code += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return code == "c" || code == "posix" ? "" : code;
}

// Set-up before SDL starts its video.
void prepareVideo();
// Whether an accelerated renderer is worth trying, and whether the one made
// draws in software after all (then SDL's own software renderer is cheaper).
bool mayHaveGpu();
bool rendersInSoftware(const SDL_RendererInfo& info);
// The window's flags beyond hidden: on the desktop the player may resize it;
// in the page the canvas keeps the picture's size and the page scales it.
Uint32 windowFlags();
// The page's icon is its own (index.html, the manifest), not the window's.
bool windowShowsIcon();
// Whether the faces are read whole into memory: in the page, where every read
// of a file is a slow call; the desktop's are read from the disk as the glyphs
// want them, which keeps their many megabytes out of the game's memory.
bool facesReadWhole();
// Input from beside SDL's events, taken at the start of every pump: in the
// page, its pause control, which is the Esc key to the game; nothing on the
// desktop.
void pumpPageControls();
// Called after every present: the page hands the browser the thread at least
// once a frame, so that it shows the frame and passes on the mouse.
void afterPresent();
// Shows a frame of the software canvas where a platform has a quicker way
// than the window's framebuffer; false where it has none.
bool putCanvasOnPage(SDL_Surface* canvas);
// A line of UTF-8 text with characters that the game's faces lack (a
// player's name, say), drawn `size` pixels high with the system's own fonts
// where the platform ships faces cut to the game's own texts (the page); its
// width, or null and 0 where the faces are whole.
SDL_Surface* renderWithSystemFonts(const char* utf8, int size, SDL_Color color);
int widthWithSystemFonts(const char* utf8, int size);
// A millisecond's rest while the game is held for a lost focus or a hidden
// page; the page's hands the browser the thread.
void restWhileHeld();

// A picture ready to draw. With a GPU it is a texture of the renderer; on our
// own canvas it is pixels in the canvas's channel order, with alpha, that the
// kit copies or blends in itself: SDL's software renderer blends pixel by
// pixel, and under a blending weight through its slowest blitter.
struct Sprite {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;
    bool opaque = false;  // no pixel lets anything through: copied, not blended
    // Of each row of pixels, the columns from the first to past the last that
    // shows at all: a figure's clear surroundings are never looked at.
    std::vector<std::pair<int, int>> shownColumns;
};

// The sprite of a picture, or an empty one when it cannot be made.
Sprite makeSprite(SDL_Surface* picture, bool opaque);
bool isEmpty(const Sprite& sprite);
Size spriteSize(const Sprite& sprite);
// Draws `part` of the sprite with its top-left corner at (x, y), weighed by
// its alpha and the blending weight.
void drawSprite(const Sprite& sprite, const SDL_Rect& part, int x, int y);
void freeSprite(Sprite& sprite);
// The pixel format of sprites on our own canvas.
Uint32 spriteFormat();
// Frees the turned copies of pictures that drawing keeps for reuse; before the
// renderer goes, and with the images.
void releaseDrawingCaches();

// The event pump (kit_events.cpp), told that a window has opened: it is
// open, however the last one was closed.
void openEventPump();

// Called by the event pump for every mouse event.
void queueMouseButton(const SDL_MouseButtonEvent& event);
void trackMouseMotion(const SDL_MouseMotionEvent& event);
// Called by the event pump for every finger event.
void trackFinger(const SDL_TouchFingerEvent& event);
void clearInputQueues();
// Called by the event pump for every key pressed.
void notePressedKey(const SDL_KeyboardEvent& event);
// Called by the event pump when the player's keyboard layout changes.
void forgetKeyboardLayout();

// The line the player types (kit_typing_{desktop,web}.cpp): every event is
// offered to it while it is open, and the keys that type are its own then,
// kept from readKeyboard.
void handleTypingEvent(const SDL_Event& event);
bool typingTakesKey(int place);

// Pads (kit_pad.cpp): opened and closed as they come and go, their events
// handled, their sticks read once a frame.
constexpr int kMostPads = 8;
// SDL hands on a stick's or trigger's first report only once it moves, and a
// pad's first reports may come a moment after it is plugged in: what a pad
// says it holds this soon after was held as it came in, and counts once let go.
constexpr Uint32 kPadPlugInMs = 250;
void openPads();
void closePads();
void handlePadEvent(const SDL_Event& event);
// Fills `sticks` with the sticks of each pad in play this frame, taps of the
// D-pad since the last call included; returns how many.
int readPadSticks(aim::PadSticks sticks[kMostPads]);
// While the game stands still for a lost focus, what the pads press was meant
// for another window: it counts once let go.
void listenToPads(bool listen);
// The pads' side of the game's buttons (kMouseLeft, kMouseRight) and keys.
void setPadButtons(int bits);
void setPadKey(int key, bool down);
// SIGHUP (the terminal closed, the player logged out) ends the game as the
// close button does, unless the game was started to ignore it; SIGPIPE is
// ignored, so that a write to a display or a server gone fails as a write.
void catchSignals();
void releaseHangUp();
bool hangUpRequested();
// Set-up and shutdown of the kit's mixing, its sound device and the font
// lookup.
void openAudio();
void closeAudio();
// The desktop opens its sound device with the window and mixes at the
// device's rate. A browser lets a page sound only after a gesture of the
// player's, and may take the best part of a second to make its sound
// device, with nothing else on the page running meanwhile; so the page's kit
// mixes at its own rate from the start, and opens the device once the page
// has made it at that first gesture (kit_sound_{desktop,web}.cpp).
bool soundDeviceOpensAtStart();
// Whether the device mixes on a thread of its own, which the kit may wait for.
bool soundMixesOnItsOwnThread();
void openDeferredSoundDevice();
int mixingFrequency();
int mixingChannels();
// While the window has lost the focus: every sound fades out and stands
// still, and later fades in from where it stood.
void pauseAllSound();
void resumeAllSound();
// Fades every play still heard out before the sounds are let go; true when
// it held the sound to do so.
bool fadeOutHeardPlays();

// A sound's samples in the mixer's format. The desktop keeps its short WAVs
// whole and reads its long ones (the tunes, the jingles) from the file as they
// are played; the page decodes its compressed files a little ahead of where
// they are played, so that its start waits for no minute of music
// (kit_sound_{desktop,web}.cpp). Called under the mixing lock.
struct SoundDecoder;
struct SoundSamples {
    std::vector<Sint16> samples;  // the `decoded` frames ready so far, when kept in memory
    Uint32 frames = 0;
    Uint32 decoded = 0;
    std::shared_ptr<SoundDecoder> decoder;  // what is left to read or decode; null once all is ready
    SoundLength length = {0, 0};            // one play, in the file's own frames and rate
};
// False when the file cannot be read as a sound; else its length is known at
// once, from the file. A file decoded as it is played is known to be a sound
// only once first heard: one that turns out not to be is left with no frames.
bool loadSoundSamples(const char* path, SoundSamples& into);
// The frames of the sound from `position` on, as many as lie ready together
// up to `wanted`, read or decoded first where they are not: `ready` of them,
// at least one while the sound has frames there; null when it has none.
const Sint16* soundFramesAt(SoundSamples& sound, Uint32 position, Uint32 wanted, Uint32& ready);
// Whether the frame at `position` is ready without reading or decoding, so
// that a play may begin there on the game's thread.
bool soundFrameReady(const SoundSamples& sound, Uint32 position);
// The page's sound device runs only once the player has touched or clicked
// the page, and is opened then. Until then the plays that end go on unheard,
// by the clock, so that a sound played before that (a game played by a pad
// alone, a replay dropped on the page) is not heard late, all at once, at the
// first touch. The music waits, to begin from its start at the first touch.
void playSoundsUnheard();
void openSoundDeviceOnceMade();
// Moves every play that ends `frames` on, unheard; loops stay where they are.
void runEndingPlaysUnheard(Uint32 frames);

void closeFontLookup();
// True when some installed face has the glyphs of Japanese; otherwise
// reports what is missing and where to get it.
bool requireJapaneseFace();
// The gothic face of the default font at `size` pixels, else whatever face
// there is; null when there is none. The caller closes it.
TTF_Font* openMessageFont(int size);
// The message on stderr, then in the system's error box, or in the kit's
// own where that cannot be shown. UTF-8 texts.
void reportError(const char* caption, const char* message);
// Shows the error in a window of the kit's own and returns when the player
// dismisses it; false when no window could be opened. UTF-8 texts.
bool showOwnErrorBox(const char* caption, const char* message);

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
// Plays of sounds being heard, fades left out.
int playingVoices();
// Takes the mixing from the sound device, so that a test mixes the frames it
// wants with mixFrames, as the device would have.
void mixByHand();
void mixFrames(std::int16_t* out, int frames);

}  // namespace kit::sdl
