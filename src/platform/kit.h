// The kit: every platform operation the game uses, and nothing more.
//
// This header is the only door between the game and the machine. The program
// links the SDL2 implementation (src/platform/kit_*.cpp); the logic tests link
// a headless fake (tests/fake) in its place. No SDL type appears here.
//
// Conventions of every call:
// - Texts are Shift-JIS (CP932) byte strings, as the game stores them.
// - Positions are pixels of the 800 x 600 game picture, origin top-left,
//   x to the right, y downwards.
// - Handles are ints; -1 means "none" or "failed".
// - Turned (rotated) images take radians; positive angles turn clockwise on
//   screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

using Color = std::uint32_t;

struct Point {
    int x;
    int y;
};

struct Size {
    int width;
    int height;
};

// Set-up and run

void setWindowCaption(const char* text);
void setGraphMode(int width, int height);
// PNG shown as the window's icon once the window opens; a missing file keeps
// the system's default icon, and a large one is scaled down.
void setWindowIcon(const char* path);
// Opens the window and the renderer, without waiting for the vertical sync.
// The window opens at the game's size times the desktop's scale, and the
// player may resize it; the picture keeps its shape inside it. Where the
// current folder has no data/, the folder of the program becomes the current
// one if it has. False when there is no display (said on stderr), no face
// with Japanese glyphs (said in the error box), or the window or renderer
// cannot be made.
bool start();
void shutdown();
// Handles the window's events. False once the window has been closed. While
// the window has lost the focus or is out of sight, it keeps pumping in 1 ms
// sleeps and returns only when it is back or the window is closed, so the
// game stands still.
bool pumpEvents();
// True when a pump has held the game still for a lost focus since the last
// call: the time held is no lag to make up.
bool wasHeldForFocus();
// Pixels of exactly this colour are not drawn by transparent image draws;
// it holds for the images loaded after the call.
void setTransparentColor(int r, int g, int b);
// The window fills the desktop, or goes back to the size it had; either way
// the picture keeps its shape between black bars.
void setFullscreen(bool fullscreen);
// Shows the frame drawn so far, scaled to the window between black bars; the
// picture drawn is kept, not cleared.
void present();

// Time

// Milliseconds on a 31-bit counter; only differences of two readings matter.
int milliseconds();
// Sleeps in 1 ms steps, pumping events before each; ends early once the
// window has been closed.
void wait(int ms);

// Input

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;

// Key codes: places on the keyboard, as USB numbers them; a letter's code
// stands for the key that the player's layout gives that letter.
constexpr int kKeyE = 8;
constexpr int kKeyI = 12;
constexpr int kKeyM = 16;
constexpr int kKeyR = 21;
constexpr int kKeyReturn = 40;
constexpr int kKeyEscape = 41;
constexpr int kKeySpace = 44;
constexpr int kKeyF11 = 68;
constexpr int kKeyLeftAlt = 226;
constexpr int kKeyRightAlt = 230;

// One flag per key code: 1 while the key is down, and also once for a key
// pressed and let go since the last call, so that a tap quicker than a frame
// is seen down in one call and up in the next: call it once per frame.
void readKeyboard(std::uint8_t keys[256]);
// The mouse buttons as bits (kMouseLeft, kMouseRight). Presses and releases
// are queued, and each call takes at most one change per button, so a click
// quicker than a frame is seen down in one call and up in the next: call it
// once per frame.
int mouseButtons();
// The mouse in game pixels, whatever the window's size; may lie outside the
// picture. In a frame whose mouseButtons() handed out a press or release, it
// is where that press or release happened; otherwise where the mouse is now.
Point mousePosition();

// The path of the file last dropped on the window since the last call,
// copied into `path` (at most `size` bytes with its end); false when none was.
bool takeDroppedFile(char* path, int size);
// The same for a file the player chose to take in with the page's own
// control, its file picker. The desktop has none: its player drops the file
// on the window, or puts it where the game looks.
bool takeChosenFile(char* path, int size);
// Whether the page shows its controls that export and import the player's
// data beside the picture: while the game's title can take them. The
// desktop's keys are the title's own.
void offerDataControls(bool offered);
// A line of the game's texts that the page shows under the picture until
// the next; empty for none. The desktop's window holds only the picture.
void showUnderPicture(const char* text);

// Gamepads, any of several, plugged in at any time, play through the same
// three calls: the left stick and the D-pad move the point that
// mousePosition() gives, the right stick places it in its direction from the
// aim centre; A or the right trigger is the left button, B the right one and
// Start the Esc key. The last one moved of the mouse and the pads owns the
// point; the other takes it on from where it stands. A button held while its
// pad is plugged in counts once it has been let go.

// The point that the right stick turns the aim about (the archer's hand).
void setAimCentre(Point centre);
// True once after a pad has been unplugged: call it once per frame.
bool padUnplugged();

// Drawing

Color color(int r, int g, int b);
// Fills left <= x < right, top <= y < bottom: the right and bottom edges are
// not drawn.
void fillBox(int left, int top, int right, int bottom, Color color);
void drawLine(int x1, int y1, int x2, int y2, Color color, int thickness);

enum class Blend { Off, Alpha };
// Alpha blending weighs everything drawn afterwards by weight / 255.
void setBlend(Blend mode, int weight);

// transparent: leave out the transparent colour. An image's alpha counts
// either way.
void drawImage(int left, int top, int image, bool transparent);
// The image's centre is placed on (x, y), then it is scaled and turned.
void drawImageTurned(int x, int y, double scale, double radians, int image, bool transparent);
// The image point (imageX, imageY) is placed on (x, y) and the image is
// scaled and turned about it.
void drawImageTurnedAbout(int x, int y, int imageX, int imageY, double scale, double radians, int image,
                          bool transparent);

// Text

constexpr int kFontAntialiased = 2;
constexpr int kFontEdged = 1;

// size: glyph cell height in pixels; thickness: weight / 100; type: the
// kFontAntialiased and kFontEdged bits. A missing face is substituted.
int createFont(const char* face, int size, int thickness, int type);
// Width in pixels of the first `bytes` bytes of text, as drawText draws them.
int textWidth(const char* text, int bytes, int font);
// Text with its top-left corner at (x, y). An edged font gets a one-pixel
// black edge under the fill.
void drawText(int x, int y, const char* text, Color color, int font);
void drawFormattedText(int x, int y, Color color, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Text in the default font: a 16-pixel gothic face, not antialiased.
void drawDefaultText(int x, int y, const char* text, Color color);
// The same for UTF-8 text: what a player typed, or a board sent.
int textWidthUtf8(const char* text, int font);
void drawTextUtf8(int x, int y, const char* text, Color color, int font);

// Typing
//
// Between beginTyping and endTyping the player types one line: on the
// desktop through the system's input method, whose words not yet chosen the
// game shows after the line; in the page in a text field of the page's own
// beside the picture, focused. Meanwhile the keys that type reach the line
// and not readKeyboard, so that no letter also works as a key of the game.

struct Typed {
    std::string text;       // the line so far, UTF-8
    std::string composing;  // the input method's words not yet chosen, UTF-8; empty when none
    bool entered;           // Return pressed on the line since the last call
};

// `text`: the line to begin with; at most `longest` characters are taken.
// The input method's window opens beside the box (left, top, width, height)
// where the game shows the line.
void beginTyping(const std::string& text, int longest, int left, int top, int width, int height);
// Once a frame while typing.
Typed typedText();
void endTyping();

// Images

// No picture of the game comes near this many pixels a side; a larger file
// is a broken one, and turning it every frame would stall the game.
constexpr int kLargestPictureSide = 2048;

// A PNG, with its alpha. -1 when the file is missing, unreadable, not a PNG
// or larger than kLargestPictureSide on a side.
int loadImage(const char* path);
Size imageSize(int image);
// Splits a PNG into cells, row by row, left to right, and fills `handles`
// with one handle per cell. 0 on success; -1 when the file cannot be loaded
// as by loadImage or is smaller than its cells.
int loadImageCells(const char* path, int cells, int columns, int rows, int cellWidth, int cellHeight, int* handles);
void releaseAllImages();
// A picture of the screen's size, black, for a background that stands still:
// drawn into once, between drawIntoImage and drawOnScreen, then drawn as any
// image every frame, the same pixels as the draws it holds. -1 when it
// cannot be made.
int makeScreenImage();
// Draws from now on go into the image made by makeScreenImage instead of the
// screen; drawOnScreen takes them back to the screen.
void drawIntoImage(int image);
void drawOnScreen();
void releaseAllFonts();

// Sounds

// A WAV with `buffers` playback buffers: each play takes the next buffer in
// turn, restarting it if it still plays. -1 when the file is missing or not
// a sound. Without an audio device sounds load and play silently. The page
// decodes its compressed files as they play: a file that only begins as one
// is found out at its first play, and stays silent.
int loadSound(const char* path, int buffers);

enum class Playback { Once, Loop };
// fromStart false continues from where stopSound left the sound.
void playSound(int sound, Playback playback, bool fromStart);
// Stops every buffer of the sound and keeps its position.
void stopSound(int sound);
bool isSoundPlaying(int sound);
// How long one play of the sound lasts: its sample frames at its own rate, as
// the file gives them, the same with or without an audio device and on every
// platform. A failed handle lasts 0 samples; the rate is never 0.
struct SoundLength {
    int samples;
    int samplesPerSecond;
};
SoundLength soundLength(int sound);
// Silences every sound, or lets them be heard again. Sounds play on while
// muted, so the music comes back where it would have been.
void setSoundMuted(bool muted);
// How loud the sound's plays are, from 0 (unheard) to 1 (as the file is);
// plays already heard follow at once.
void setSoundVolume(int sound, float volume);
void releaseAllSounds();

// The player's files

// The program's arguments in UTF-8, the encoding every path of the kit is in,
// whatever the system's own for them.
std::vector<std::string> programArguments(int argc, char* argv[]);
// Reads up to `size` bytes from the start of the file at `path`: the number
// read, or -1 when it is missing, unreadable or not a regular file. A pipe or
// a device in its place is never waited on.
int readPlayerFile(const char* path, unsigned char* bytes, int size);
// Reads up to `size` bytes of exactly the file at `path` (relative to the
// working folder), never one among the player's files: for a file the player
// names (on the command line, dropped on the window). The number read, or -1
// when it is missing, unreadable or not a regular file. A pipe or a device in
// its place is never waited on.
int readFileAt(const char* path, unsigned char* bytes, int size);
// Replaces the file at `path` with `size` bytes, or leaves it as it was: a
// failed write (a full disk, say) never costs what the file held. Where the
// game's own folder cannot take it, the desktop keeps it in the player's own
// data folder instead, and reads it from there first from then on. False
// when no place could take it (stderr says why), or when something other than
// a regular file, or a file the player has made read-only, is in its place.
// The player's files are held (lockPlayerFiles) while it writes.
bool writePlayerFile(const char* path, const unsigned char* bytes, int size);
// Holds other copies of the game on this machine off the player's files until
// unlockPlayerFiles, so that a read and the write made from it see no other
// copy's write between them. Held for a moment only; a copy that keeps it
// too long is waited on for a few seconds, then the game goes on unheld.
// Where the platform has no lock, does nothing.
void lockPlayerFiles();
void unlockPlayerFiles();
// Removes the temporary files that copies of the game ended while writing
// left beside the player's files. Run once at start; a write in progress
// holds the files, and is waited for.
void tidyPlayerFiles();
// Makes the folder at `path` among the player's files, where writePlayerFile
// puts the files in it; true when it is there. Its own folder must be there.
bool makePlayerFolder(const char* path);
// Removes the player's file at `path`, wherever writePlayerFile put it; true
// when no such file is left.
bool removePlayerFile(const char* path);
// The names of the files in the folder at `path` among the player's files,
// wherever writePlayerFile put them, each once, sorted; empty when none.
std::vector<std::string> listPlayerFolder(const char* path);
// Where the player's file at `path` is kept, or would be written, as the
// player's system names it (UTF-8, from the root of its disk), for the
// player to find it; empty in the page, whose files only the page shows.
std::string playerFilePlace(const char* path);
// Gives the player a file to carry to another machine: on the desktop written
// among the player's files at `path` (writePlayerFile; playerFilePlace says
// where), in the page handed to the browser as a download named as the
// path's last part, whatever the page's storage keeps. False when the player
// did not get it.
bool handOverPlayerFile(const char* path, const unsigned char* bytes, int size);

// The network
//
// Nothing here waits on it: a request goes out in the background and its
// answer is looked for once a frame. Nothing reaches the network until the
// game makes a request.

struct HttpRequest {
    std::string method;              // "GET", "POST"
    std::string url;                 // http:// or https://, the query percent-encoded
    std::vector<std::uint8_t> body;  // sent as it is; empty for none
    std::string contentType;         // of the body
};

struct HttpAnswer {
    int status;             // the HTTP status; 0 when the server was not reached or no answer came in time
    std::string body;       // as the server sent it
    int retryAfterSeconds;  // the answer's Retry-After in seconds; -1 without one
};

// From the start of a request to its answer's last byte: a server slower
// than this counts as unreachable.
constexpr int kRequestSeconds = 8;

// Sends the request in the background; its handle, for takeAnswer.
int startRequest(const HttpRequest& request);
// False while the request is on its way; once it has come to an answer (or
// to none), true once with `answer` filled in, and the handle is spent.
bool takeAnswer(int request, HttpAnswer& answer);
// The address the page was served from ("http://host:port", no path); empty
// on the desktop, which no address serves.
std::string pageAddress();

// Language

// The language the player's system is set to for its texts, as a lowercase
// ISO 639 code ("ja", "en"); empty when it says none.
std::string systemLanguage();
// The language of the game's texts, which the lines the kit shows around the
// picture follow (the page's hints and labels).
void setLanguage(const char* code);

// Errors

// A modal system message box with an OK button and the stop icon, or, where
// the system's box cannot be shown, a window of the kit's own with the same
// texts and an OK button; the message is also written to stderr. Returns
// when the box is closed.
void showErrorBox(const char* message, const char* caption);

}  // namespace kit
