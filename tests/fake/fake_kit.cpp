/*
 * Answers the game's kit calls without a window, sound device or image files. Calls into kit
 * change one shared state or add to its lists of draws, sounds and calls, while the fake functions
 * script what the kit reports and read those lists back. Image, cell and sound handles are
 * positions in one list, and fonts have a list of their own. Time moves only when a test moves it,
 * or through a wait or a scripted focus hold. A test resets the state first, which also fills in
 * the image sizes, and scripts sizes and failures before the loads they concern.
 */
#include "fake_kit.h"

#include "rules/chance.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

namespace fake {
namespace {

// One entry for each loaded image, cell or sound and each screen image, all numbered together, so
// a handle is never both an image and a sound.
struct Loaded {
    std::string path;
    int cell;  // -1 for a whole image or a sound
    int width;
    int height;
};

struct Font {
    int size;
};

// Every field starts at its default here, because reset replaces the whole state with a fresh one;
// a value kept elsewhere would carry over from one test to the next.
struct State {
    std::string droppedFile;
    std::string chosenFile;
    std::string underPicture;
    bool dataControlsOffered = false;
    std::vector<DrawCall> draws;
    std::vector<SoundEvent> sounds;
    std::vector<std::string> calls;
    std::vector<int> waits;
    std::vector<int> randomMaxes;
    std::vector<std::string> errorBoxes;
    std::vector<int> randomScript;
    size_t randomNext = 0;
    int clock = 0;
    kit::Point mouse{0, 0};
    int buttons = 0;
    // Moved by the mouse in setMouse and by the pad in mouseButtons, and read by mousePosition.
    kit::aim::Aim aim;
    kit::aim::PadSticks padSticks;
    int padButtons = 0;
    bool padUnplugged = false;
    std::uint8_t keys[256] = {};
    bool muted = false;
    std::map<int, float> volumes;
    // The draws that each screen image holds, and while one is drawn into,
    // the screen's draws of the frame so far.
    std::map<int, std::vector<DrawCall>> screenImages;
    // -1 while draws go to the screen, otherwise the handle of the screen image being filled.
    int drawingInto = -1;
    std::vector<DrawCall> screenDraws;
    std::string systemLanguage = "ja";
    std::string pageLanguage;
    bool fullscreen = false;
    bool closed = false;
    int focusHoldMs = 0;  // the next pump holds this long
    bool heldForFocus = false;
    bool startFails = false;
    void (*waitHook)() = nullptr;
    std::map<std::string, kit::Size> imageSizes;
    std::vector<std::string> failing;
    std::vector<Loaded> handles;  // handle = index
    std::vector<Font> fonts;      // font handle = index
    // Changes only on play and stop: a sound played once still counts as playing however far the
    // clock moves.
    std::map<int, bool> playing;
    std::map<int, kit::SoundLength> soundLengths;
    bool typing = false;
    kit::Typed typed{"", "", false};
};

State state;

// A sheet must be large enough for the cells cut from it, or loadImageCells fails, so these images
// can't be left at the 32 by 32 that other paths get.
const std::map<std::string, kit::Size> kGameImageSizes = {
    {"data/image/shooter.png", {120, 105}}, {"data/image/hand.png", {12, 12}},  {"data/image/arrow.png", {48, 7}},
    {"data/image/crow.png", {256, 64}},     {"data/image/hawk.png", {256, 64}}, {"data/image/life.png", {64, 32}},
    {"data/image/back.png", {800, 600}},    {"data/image/ring.png", {160, 24}},
};

// Paths are compared letter for letter, so a failure must be scripted with the very path that the
// game loads.
bool fails(const char* path) {
    return std::find(state.failing.begin(), state.failing.end(), path) != state.failing.end();
}

// Nothing is looked up on disk: a path with no size set still loads, as 32 by 32.
kit::Size sizeOfFile(const std::string& path) {
    auto found = state.imageSizes.find(path);
    return found != state.imageSizes.end() ? found->second : kit::Size{32, 32};
}

// Loading the same path twice gives two handles. Entries are never taken out before a reset, so a
// handle keeps its meaning even after the release calls.
int addHandle(const std::string& path, int cell, int width, int height) {
    state.handles.push_back({path, cell, width, height});
    return static_cast<int>(state.handles.size()) - 1;
}

// A draw of this kind at (x, y) with nothing else set: no image, no font, full size.
DrawCall blankDraw(Draw kind, int x = 0, int y = 0) {
    DrawCall call{};
    call.kind = kind;
    call.x = x;
    call.y = y;
    // 0 is a real handle, the first one given out, so no image and no font have to be -1.
    call.image = -1;
    call.font = -1;
    call.scale = 1.0;
    return call;
}

DrawCall spanDraw(Draw kind, int x, int y, int x2, int y2, kit::Color color) {
    DrawCall call = blankDraw(kind, x, y);
    call.x2 = x2;
    call.y2 = y2;
    call.color = color;
    return call;
}

DrawCall imageDraw(Draw kind, int x, int y, int image, bool transparent) {
    DrawCall call = blankDraw(kind, x, y);
    call.image = image;
    call.transparent = transparent;
    return call;
}

void addText(Draw kind, int x, int y, const std::string& text, kit::Color color, int font) {
    DrawCall call = blankDraw(kind, x, y);
    call.text = text;
    call.color = color;
    call.font = font;
    state.draws.push_back(call);
}

kit::aim::Spot spotOf(kit::Point point) { return {static_cast<double>(point.x), static_cast<double>(point.y)}; }

}  // namespace

bool typing() { return state.typing; }

// Replaces the whole line and takes back an enter not yet read, so enterLine has to come after
// this.
void type(const std::string& line, const std::string& composing) { state.typed = {line, composing, false}; }

void enterLine() { state.typed.entered = true; }

// Handles, and pointers that the find functions gave out, mean nothing after this. The sizes are
// put back because a fresh state has none.
void reset() {
    state = State{};
    state.imageSizes = kGameImageSizes;
}

void setClock(int ms) { state.clock = ms; }
void advanceClock(int ms) { state.clock += ms; }
// Replaces what was left of an earlier script and starts from its first value.
void scriptRandom(std::initializer_list<int> values) {
    state.randomScript.assign(values);
    state.randomNext = 0;
}
void setMouse(int x, int y) {
    // The aim needs both the old place and the new one, so it is told before the mouse is updated.
    // A mouse set where it already stands is no movement and leaves the aim to the pad.
    if (x != state.mouse.x || y != state.mouse.y) kit::aim::moveMouse(state.aim, spotOf(state.mouse), spotOf({x, y}));
    state.mouse = {x, y};
}
void setPadSticks(const kit::aim::PadSticks& sticks) { state.padSticks = sticks; }
void setPadButtons(int bits) { state.padButtons = bits; }
void unplugPad() {
    state.padSticks = kit::aim::PadSticks();
    state.padButtons = 0;
    state.padUnplugged = true;
}
// Fractions are cut off, so a centre at 399.9 reads as 399.
kit::Point aimCentre() { return {static_cast<int>(state.aim.centre.x), static_cast<int>(state.aim.centre.y)}; }
void setButtons(int bits) { state.buttons = bits; }
void placeMouse(int x, int y, int buttons) {
    setMouse(x, y);
    setButtons(buttons);
}
// The key indexes a table of 256 entries unchecked, so it must be from 0 to 255.
void setKey(int key, bool down) { state.keys[key] = down ? 1 : 0; }
// Lasts until reset: from here on pumpEvents returns false and wait neither moves the clock nor
// runs its hook.
void closeWindow() { state.closed = true; }
// One path waits at a time: a second drop replaces the first, and an empty path counts as no drop.
void dropFile(const std::string& path) { state.droppedFile = path; }

void chooseFile(const std::string& path) { state.chosenFile = path; }

const std::string& underPicture() { return state.underPicture; }

bool dataControlsOffered() { return state.dataControlsOffered; }
void holdFocus(int ms) { state.focusHoldMs = ms; }
void failStart() { state.startFails = true; }
void onWait(void (*hook)()) { state.waitHook = hook; }
// The size is copied into the handle at loading, so a change made later doesn't reach images
// already loaded.
void setImageSize(const std::string& path, int width, int height) { state.imageSizes[path] = {width, height}; }
void failLoad(const std::string& path) { state.failing.push_back(path); }

void setSoundLength(int sound, int samples, int samplesPerSecond) {
    state.soundLengths[sound] = {samples, samplesPerSecond};
}

// The live list, not a copy. While a screen image is drawn into, it holds that image's draws
// alone.
std::vector<DrawCall>& draws() { return state.draws; }
// What the screen images hold stays, so a picture kept from an earlier frame can still be shown in
// the next one.
void clearDraws() { state.draws.clear(); }
std::vector<SoundEvent>& sounds() { return state.sounds; }
void clearSounds() { state.sounds.clear(); }
std::vector<std::string>& calls() { return state.calls; }
void clearCalls() { state.calls.clear(); }
std::vector<int>& waits() { return state.waits; }
std::vector<int>& randomMaxes() { return state.randomMaxes; }
std::vector<std::string>& errorBoxes() { return state.errorBoxes; }

namespace {

bool isText(const DrawCall& call) {
    return call.kind == Draw::Text || call.kind == Draw::TextUtf8 || call.kind == Draw::DefaultText;
}

// The pointer leads into the list of draws and holds only until that list next changes, since a
// further draw may move it in memory.
template <class Matches>
const DrawCall* firstDraw(Matches matches) {
    auto found = std::find_if(state.draws.begin(), state.draws.end(), matches);
    return found != state.draws.end() ? &*found : nullptr;
}

}  // namespace

const DrawCall* findText(const std::string& text) {
    return firstDraw([&](const DrawCall& call) { return isText(call) && call.text == text; });
}

const DrawCall* findTextAt(int x, int y) {
    return firstDraw([&](const DrawCall& call) { return isText(call) && call.x == x && call.y == y; });
}

int countText(const std::string& text) {
    return static_cast<int>(std::count_if(state.draws.begin(), state.draws.end(),
                                          [&](const DrawCall& call) { return isText(call) && call.text == text; }));
}

const DrawCall* findDraw(Draw kind) {
    return firstDraw([&](const DrawCall& call) { return call.kind == kind; });
}

// Passes over the first skip draws of the image. With images 4, 7, 4 and skip 1, the first 4
// lowers skip to 0, the 7 leaves it alone because the image is compared first, and the second 4 is
// returned.
const DrawCall* findImage(int image, int skip) {
    for (const DrawCall& call : state.draws) {
        if (call.image == image && skip-- == 0) return &call;
    }
    return nullptr;
}

std::vector<DrawCall> drawsOf(Draw kind, int image) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : state.draws) {
        if (call.kind == kind && call.image == image) found.push_back(call);
    }
    return found;
}

// The draw's place in the list, to tell which of two came first. The pointer must come from the
// present list, not from a copy such as drawsOf returns; null gives -1.
int orderOf(const DrawCall* call) { return call ? static_cast<int>(call - state.draws.data()) : -1; }

std::string pathOf(int handle) {
    if (handle < 0 || handle >= static_cast<int>(state.handles.size())) return "";
    return state.handles[handle].path;
}

// -1 stands for a handle never given out as well as for a whole image or a sound.
int cellOf(int image) {
    if (image < 0 || image >= static_cast<int>(state.handles.size())) return -1;
    return state.handles[image].cell;
}

// An unknown font has size 0, so text measured in it is 0 wide.
int fontSize(int font) {
    if (font < 0 || font >= static_cast<int>(state.fonts.size())) return 0;
    return state.fonts[font].size;
}

int playCount(int sound) {
    return static_cast<int>(std::count_if(state.sounds.begin(), state.sounds.end(), [&](const SoundEvent& event) {
        return event.sound == sound && event.action == SoundAction::Play;
    }));
}

std::vector<SoundEvent> soundEventsOf(int sound) {
    std::vector<SoundEvent> events;
    for (const SoundEvent& event : state.sounds) {
        if (event.sound == sound) events.push_back(event);
    }
    return events;
}

bool soundMuted() { return state.muted; }
float soundVolume(int sound) {
    auto found = state.volumes.find(sound);
    return found != state.volumes.end() ? found->second : 1.0f;
}
void setSystemLanguage(const std::string& code) { state.systemLanguage = code; }
const std::string& pageLanguage() { return state.pageLanguage; }
bool fullscreen() { return state.fullscreen; }

}  // namespace fake

// ---- The kit, headless --------------------------------------------------------

namespace kit {

using fake::state;

void setWindowCaption(const char* text) { state.calls.push_back(std::string("setWindowCaption:") + text); }
void setGraphMode(int width, int height) {
    state.calls.push_back("setGraphMode:" + std::to_string(width) + "x" + std::to_string(height));
}
void setWindowIcon(const char* path) { state.calls.push_back(std::string("setWindowIcon:") + path); }
bool start() {
    state.calls.push_back("start");
    return !state.startFails;
}
void shutdown() { state.calls.push_back("shutdown"); }
bool pumpEvents() {
    state.calls.push_back("pumpEvents");
    // A hold is used up by one pump. With the clock at 1000 and a hold of 500, this pump ends at
    // 1500 and the next takes no time.
    if (state.focusHoldMs > 0) {
        state.clock += state.focusHoldMs;
        state.focusHoldMs = 0;
        state.heldForFocus = true;
    }
    return !state.closed;
}
// Tells of a hold once: reading it clears it, and several holds before a read count as one.
bool wasHeldForFocus() {
    bool held = state.heldForFocus;
    state.heldForFocus = false;
    return held;
}
void setTransparentColor(int r, int g, int b) {
    state.calls.push_back("setTransparentColor:" + std::to_string(r) + "," + std::to_string(g) + "," +
                          std::to_string(b));
}
void present() { state.calls.push_back("present"); }
void setFullscreen(bool fullscreen) { state.fullscreen = fullscreen; }

namespace {

// Hands the path over once. One too long for the buffer is cut to size - 1 characters and still
// used up: "game.nrp" with size 4 gives "gam". With no room at all, the file stays waiting.
bool takeFile(std::string& file, char* path, int size) {
    if (file.empty() || size <= 0) return false;
    std::snprintf(path, static_cast<std::size_t>(size), "%s", file.c_str());
    file.clear();
    return true;
}

}  // namespace

bool takeDroppedFile(char* path, int size) { return takeFile(state.droppedFile, path, size); }

bool takeChosenFile(char* path, int size) { return takeFile(state.chosenFile, path, size); }

void showUnderPicture(const char* text) { state.underPicture = text; }

void offerDataControls(bool offered) { state.dataControlsOffered = offered; }

int milliseconds() { return state.clock; }
void wait(int ms) {
    state.calls.push_back("wait");
    // Noted even when the window is closed, so a test sees the waits asked for as well as those
    // that took time.
    state.waits.push_back(ms);
    if (state.closed) return;
    // The clock moves before the hook runs, so the hook sees the time at the end of the wait and
    // can script what comes next.
    state.clock += ms;
    if (state.waitHook) state.waitHook();
}
void readKeyboard(std::uint8_t keys[256]) { std::memcpy(keys, state.keys, 256); }
int mouseButtons() {
    // Each call moves the pad's aim by one step, so reading the buttons twice in a frame moves it
    // twice. mousePosition doesn't step it, and shows this movement only if read afterwards.
    kit::aim::stepPad(state.aim, state.padSticks, fake::spotOf(state.mouse), {800, 600});
    return state.buttons | state.padButtons;
}
Point mousePosition() { return kit::aim::aimPoint(state.aim, fake::spotOf(state.mouse)); }
void setAimCentre(Point centre) { state.aim.centre = fake::spotOf(centre); }
bool padUnplugged() {
    bool was = state.padUnplugged;
    state.padUnplugged = false;
    return was;
}

// Red is in the high byte, then green, then blue: 255, 128, 0 gives 0xFF8000. Only the low eight
// bits of each part count, so 256 becomes 0.
Color color(int r, int g, int b) { return static_cast<Color>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF)); }

void fillBox(int left, int top, int right, int bottom, Color fill) {
    state.draws.push_back(fake::spanDraw(fake::Draw::Box, left, top, right, bottom, fill));
}

void drawLine(int x1, int y1, int x2, int y2, Color line, int thickness) {
    fake::DrawCall call = fake::spanDraw(fake::Draw::Line, x1, y1, x2, y2, line);
    call.thickness = thickness;
    state.draws.push_back(call);
}

// Kept among the draws, so that its place shows which draws come after it.
void setBlend(Blend mode, int weight) {
    fake::DrawCall call = fake::blankDraw(fake::Draw::Blend);
    call.blend = mode;
    call.weight = weight;
    state.draws.push_back(call);
}

void drawImage(int left, int top, int image, bool transparent) {
    // A screen image shows the draws it holds, where they were drawn.
    auto held = state.screenImages.find(image);
    // Only a screen image drawn at the top left corner is spread out into its draws, as their
    // places then need no shifting. Anywhere else it is recorded as one plain image. The draws are
    // copied, so the image can be shown again.
    if (held != state.screenImages.end() && left == 0 && top == 0) {
        state.draws.insert(state.draws.end(), held->second.begin(), held->second.end());
        return;
    }
    state.draws.push_back(fake::imageDraw(fake::Draw::Image, left, top, image, transparent));
}

void drawImageTurned(int x, int y, double scale, double radians, int image, bool transparent) {
    fake::DrawCall call = fake::imageDraw(fake::Draw::ImageTurned, x, y, image, transparent);
    call.scale = scale;
    call.radians = radians;
    state.draws.push_back(call);
}

void drawImageTurnedAbout(int x, int y, int imageX, int imageY, double scale, double radians, int image,
                          bool transparent) {
    fake::DrawCall call = fake::imageDraw(fake::Draw::ImageTurnedAbout, x, y, image, transparent);
    call.x2 = imageX;
    call.y2 = imageY;
    call.scale = scale;
    call.radians = radians;
    state.draws.push_back(call);
}

int createFont(const char* face, int size, int thickness, int type) {
    state.calls.push_back(std::string("createFont:") + face + ":" + std::to_string(size) + ":" +
                          std::to_string(thickness) + ":" + std::to_string(type));
    state.fonts.push_back({size});
    return static_cast<int>(state.fonts.size()) - 1;
}

// Half the font's size for each byte, whatever the letters: 4 bytes at size 40 are 80 wide.
// Multiplying first keeps odd sizes exact until the end: 3 bytes at size 15 give 45 / 2 = 22.
int textWidth(const char*, int bytes, int font) { return bytes * fake::fontSize(font) / 2; }

void drawText(int x, int y, const char* text, Color fill, int font) {
    fake::addText(fake::Draw::Text, x, y, text, fill, font);
}

void drawFormattedText(int x, int y, Color fill, int font, const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 1023 bytes is cut off. The finished text is what gets recorded, so tests look
    // for it with the numbers filled in.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    fake::addText(fake::Draw::Text, x, y, buffer, fill, font);
}

// Counts bytes, not characters: two characters of three bytes each at size 40 are 120 wide.
int textWidthUtf8(const char* text, int font) { return static_cast<int>(std::strlen(text)) * fake::fontSize(font) / 2; }

void drawTextUtf8(int x, int y, const char* text, Color fill, int font) {
    fake::addText(fake::Draw::TextUtf8, x, y, text, fill, font);
}

// Starts over from the given text, so a line scripted before typing begins is lost. The place and
// the other numbers are ignored.
void beginTyping(const std::string& text, int, int, int, int, int) {
    state.typing = true;
    state.typed = {text, "", false};
}

Typed typedText() {
    Typed typed = state.typed;
    // An enter is reported by one read only, while the text stays for later reads.
    state.typed.entered = false;
    return typed;
}

void endTyping() { state.typing = false; }

void drawDefaultText(int x, int y, const char* text, Color fill) {
    fake::addText(fake::Draw::DefaultText, x, y, text, fill, -1);
}

int loadImage(const char* path) {
    state.calls.push_back(std::string("loadImage:") + path);
    if (fake::fails(path)) return -1;
    kit::Size size = fake::sizeOfFile(path);
    return fake::addHandle(path, -1, size.width, size.height);
}

Size imageSize(int image) {
    if (image < 0 || image >= static_cast<int>(state.handles.size())) return {0, 0};
    return {state.handles[image].width, state.handles[image].height};
}

int loadImageCells(const char* path, int cells, int columns, int rows, int cellWidth, int cellHeight, int* handles) {
    state.calls.push_back(std::string("loadImageCells:") + path);
    kit::Size size = fake::sizeOfFile(path);
    // Checked before any handle is made, so a failed load leaves the caller's array as it was.
    // Five columns of 64 need 320 pixels and fail on a sheet 256 wide. On success, handles must
    // have room for every cell.
    if (fake::fails(path) || size.width < columns * cellWidth || size.height < rows * cellHeight) return -1;
    for (int cell = 0; cell < cells; ++cell) handles[cell] = fake::addHandle(path, cell, cellWidth, cellHeight);
    return 0;
}

void releaseAllImages() { state.calls.push_back("releaseAllImages"); }

int makeScreenImage() {
    state.calls.push_back("makeScreenImage");
    const int image = fake::addHandle("screen image", -1, 800, 600);
    // The empty entry is what marks the handle as a screen image, for drawing into it and for
    // showing it.
    state.screenImages[image] = {};
    return image;
}

void drawIntoImage(int image) {
    // Finishes an image still being drawn into. Without this its draws would be put aside as if
    // they were the screen's, and the real ones lost.
    drawOnScreen();
    // A handle that is no screen image leaves drawing on the screen.
    if (state.screenImages.count(image) == 0) return;
    state.screenDraws = std::move(state.draws);
    state.draws.clear();
    state.drawingInto = image;
}

void drawOnScreen() {
    // Already on the screen there is nothing to put back, and going on would swap the frame's
    // draws for the empty list set aside.
    if (state.drawingInto < 0) return;
    // Takes the place of what the image held before; drawing into it again doesn't add to the old
    // picture.
    state.screenImages[state.drawingInto] = std::move(state.draws);
    state.draws = std::move(state.screenDraws);
    state.drawingInto = -1;
}
void releaseAllFonts() { state.calls.push_back("releaseAllFonts"); }

int loadSound(const char* path, int buffers) {
    state.calls.push_back(std::string("loadSound:") + path + ":" + std::to_string(buffers));
    if (fake::fails(path)) return -1;
    return fake::addHandle(path, -1, 0, 0);
}

void playSound(int sound, Playback playback, bool fromStart) {
    state.sounds.push_back({sound, fake::SoundAction::Play, playback, fromStart});
    state.playing[sound] = true;
}

void stopSound(int sound) {
    state.sounds.push_back({sound, fake::SoundAction::Stop, Playback::Once, false});
    state.playing[sound] = false;
}

bool isSoundPlaying(int sound) { return state.playing[sound]; }

SoundLength soundLength(int sound) {
    constexpr int kRate = 44100;
    // An unknown handle has no samples but keeps a rate above zero, so a caller can still divide
    // by it. A known sound with no length set lasts one second.
    if (sound < 0 || sound >= static_cast<int>(state.handles.size())) return {0, kRate};
    auto set = state.soundLengths.find(sound);
    return set != state.soundLengths.end() ? set->second : SoundLength{kRate, kRate};
}

void setSoundMuted(bool muted) { state.muted = muted; }
void setSoundVolume(int sound, float volume) { state.volumes[sound] = volume; }
std::string systemLanguage() { return state.systemLanguage; }
void setLanguage(const char* code) { state.pageLanguage = code; }
void releaseAllSounds() { state.calls.push_back("releaseAllSounds"); }

// Only records the box and never stops for an answer; the message also goes to the error output,
// where a failing run shows it.
void showErrorBox(const char* message, const char* caption) {
    std::fprintf(stderr, "%s\n", message);
    state.calls.push_back(std::string("showErrorBox:") + caption);
    state.errorBoxes.push_back(message);
}

}  // namespace kit

// A game's chance is scripted too: every game draws from the one script,
// whatever its seed.
Chance chanceFromSeed(std::uint32_t seed) { return Chance{seed}; }

// Scripted values are returned as they are, not held to max; the max is only noted for the test to
// check. With a script of 3 and 7, the third draw and those after it give 0.
int drawUpTo(Chance&, int max) {
    fake::state.randomMaxes.push_back(max);
    if (fake::state.randomNext < fake::state.randomScript.size())
        return fake::state.randomScript[fake::state.randomNext++];
    return 0;
}
