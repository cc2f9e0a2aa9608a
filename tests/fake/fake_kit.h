// The headless kit of the logic tests: scripted mouse, clock and random
// numbers; recorded drawing, sounds and kit calls; image and sound files
// that can be made to fail. Every test starts from fake::reset().
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_aim.h"

namespace fake {

enum class Draw { Box, Line, Blend, Image, ImageTurned, ImageTurnedAbout, Text, TextUtf8, DefaultText };

struct DrawCall {
    Draw kind;
    int x;  // box: left; line: x1; image: left; turned: the screen point
    int y;
    int x2;  // box: right; line: x2; turned about: the image point
    int y2;
    int image;
    double scale;
    double radians;
    bool transparent;
    std::string text;  // Shift-JIS, formatted; UTF-8 for TextUtf8
    kit::Color color;
    int font;
    int thickness;
    kit::Blend blend;
    int weight;
};

enum class SoundAction { Play, Stop };

struct SoundEvent {
    int sound;
    SoundAction action;
    kit::Playback playback;
    bool fromStart;
};

// Everything back to the start: no records, clock at 0, mouse at (0, 0)
// with no button down, window open, every file loadable.
void reset();

// Script
void setClock(int ms);
void advanceClock(int ms);
// Draws of any game's chance return these values in order, then 0.
void scriptRandom(std::initializer_list<int> values);
void setMouse(int x, int y);
// kit::kMouseLeft / kit::kMouseRight bits seen by the next mouseButtons().
void setButtons(int bits);
// The mouse at (x, y) with exactly these buttons down: a player's hand in one frame.
void placeMouse(int x, int y, int buttons = 0);
// A pad: its sticks moved this frame by the kit's own rules, the buttons it
// holds (kit::kMouseLeft / kit::kMouseRight bits), and its unplugging, seen by
// the next padUnplugged(). The mouse and the pad share the point as in the kit.
void setPadSticks(const kit::aim::PadSticks& sticks);
void setPadButtons(int bits);
void unplugPad();
// The point that setAimCentre was last given.
kit::Point aimCentre();
// A key (kit::kKey...) down or up from the next readKeyboard() on.
void setKey(int key, bool down);
void closeWindow();
// A file dropped on the window, taken by the next takeDroppedFile().
void dropFile(const std::string& path);
// A file chosen with the page's picker, taken by the next takeChosenFile().
void chooseFile(const std::string& path);
// What showUnderPicture last said; empty until then.
const std::string& underPicture();
// What offerDataControls last said; false until then.
bool dataControlsOffered();
// The next pumpEvents stands still this long for a lost focus.
void holdFocus(int ms);
void failStart();
// Every kit::wait also runs this after advancing the clock (e.g. to close
// the window during a wait).
void onWait(void (*hook)());
void setImageSize(const std::string& path, int width, int height);
void failLoad(const std::string& path);
// What kit::soundLength says of a loaded sound; one second at 44100 per
// second until set.
void setSoundLength(int sound, int samples, int samplesPerSecond);
// The line the player types: open between beginTyping and endTyping; what
// it holds, and Return pressed on it, seen by the next typedText().
bool typing();
void type(const std::string& line, const std::string& composing = "");
void enterLine();

// Records
std::vector<DrawCall>& draws();
void clearDraws();
std::vector<SoundEvent>& sounds();
void clearSounds();
// Names of the non-drawing kit calls in order ("start", "present", "wait", ...).
std::vector<std::string>& calls();
void clearCalls();
std::vector<int>& waits();               // ms asked by each kit::wait
std::vector<int>& randomMaxes();         // max asked by each draw of chance
std::vector<std::string>& errorBoxes();  // message of each error box

// Queries
// The first text drawn with exactly these bytes, or null.
const DrawCall* findText(const std::string& text);
// The first text drawn at (x, y), or null.
const DrawCall* findTextAt(int x, int y);
// How many times a text with exactly these bytes was drawn.
int countText(const std::string& text);
// The first draw of this kind, or null.
const DrawCall* findDraw(Draw kind);
// The first draw of an image handle, or the one after `skip` earlier draws of
// it; null if none.
const DrawCall* findImage(int image, int skip = 0);
// Every draw of this kind of an image handle, in order.
std::vector<DrawCall> drawsOf(Draw kind, int image);
// Where a recorded draw stands in draws(): earlier draws lie beneath it. -1 for null.
int orderOf(const DrawCall* call);
// The path an image or sound handle was loaded from, and its cell index.
std::string pathOf(int handle);
int cellOf(int image);
// The size of a font made by createFont (its text width is bytes * size / 2).
int fontSize(int font);
int playCount(int sound);  // plays recorded in sounds()
std::vector<SoundEvent> soundEventsOf(int sound);
bool soundMuted();
// How loud setSoundVolume made the sound: 1 until set.
float soundVolume(int sound);
// What kit::systemLanguage answers: "ja" until set.
void setSystemLanguage(const std::string& code);
// The language the game last told the kit its texts are in.
const std::string& pageLanguage();
bool fullscreen();

}  // namespace fake
