// What most logic tests need around the fake kit: the asset table filled,
// screens run through real frames of the frame loop, and a temporary
// working folder for the save file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/scene.h"
#include "fake_kit.h"
#include "rules/sound_cues.h"

// fake::reset(), then the whole asset table loaded on the fake kit.
void loadFakeAssets();
// A game as the program starts it: the assets loaded as above, and no input
// held over from an earlier test.
void startFresh();

// The fixture of most logic tests: each test starts fresh.
class FreshStartTest : public ::testing::Test {
protected:
    void SetUp() override { startFresh(); }
};

// The mouse level with the archer's hand at rest, far to its right: the aim
// straight ahead, angle 0.
constexpr kit::Point kAimStraightAhead = {700, 489};

// Where the archer's hand was drawn in the last frame: (x, y) of the turned
// hand, or a failure and (-1, -1) when none was drawn. It stands still at
// rest and moves back with each frame of a draw.
std::pair<int, int> handDrawnAt();

// One frame's input taken with the mouse at (x, y) and these buttons down,
// for the parts of a screen tested on their own.
void inputFrame(int x, int y, int buttons = 0);

// The text as drawn this frame, checked to stand at (x, y); null, and a
// failure, when it was not drawn.
const fake::DrawCall* expectTextAt(const char* text, int x, int y);

// Owns a current screen and runs it through runFrame, as the program does.
class ScreenDriver {
public:
    explicit ScreenDriver(Scene* first);
    ~ScreenDriver();  // destroys the current screen, as the shutdown does
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    // One frame with the scripted mouse; the draw records then hold just this
    // frame. False when the screen ended the program (returned null).
    bool frame();
    void frames(int count);
    // The left button pressed at (x, y) in one frame and let go in the next;
    // what that second frame returned.
    bool click(int x, int y);

    Scene* current;
};

// Makes a fresh temporary folder the working folder (with an empty data/
// folder unless told otherwise) and goes back on destruction. The player's
// own data folder, where the desktop keeps what the game's folder cannot
// take, is XDG_DATA_HOME=<path>/home meanwhile, so no test meets or leaves
// a save of the machine's user.
class TempWorkDir {
public:
    explicit TempWorkDir(bool withDataFolder = true);
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    // Where the desktop keeps a file the game's folder cannot take:
    // ownPath("data/save.dat") is <path>/home/nemoris/data/save.dat.
    std::string ownPath(const std::string& file) const;

    std::string path;

private:
    std::string previous;
    std::string previousDataHome;
    bool hadDataHome;
};

// The bytes of a file, empty when it cannot be read.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// Names each case of a parameterised suite by its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// How many times the rules posted this cue.
int countCues(const SoundCues& posted, SoundCue cue);
