/*
 * Puts the game's screens on the fake kit and runs them frame by frame, with files and folders
 * made for the test alone. Setting up fills the asset table behind the global `assets` and clears
 * the global `input`. ScreenDriver clears the draw records before each frame and passes the
 * current scene to runFrame, so lookups by text or image see the last frame only. TempWorkDir
 * changes the working folder and an environment variable of the whole process, so one made while
 * another lives must also end before it.
 */
#include "harness.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/texts.h"
#include "play/scene_play.h"
#include "rules/play_input.h"

void loadFakeAssets() {
    fake::reset();
    // Static, because `assets` keeps pointing at it after the return; the assignment below drops
    // what an earlier test loaded before the table is filled anew.
    static AssetTable table;
    table = AssetTable{};
    fillAssetTable(table);
    assets = &table;
}

void startFresh() {
    loadFakeAssets();
    input = InputState{};
    useLanguage(kGameLanguage);
}

void inputFrame(int x, int y, int buttons) {
    fake::placeMouse(x, y, buttons);
    captureInput();
}

const fake::DrawCall* expectTextAt(const char* text, int x, int y) {
    const fake::DrawCall* drawn = fake::findText(text);
    EXPECT_NE(drawn, nullptr) << text;
    if (drawn == nullptr) return nullptr;
    EXPECT_EQ(drawn->x, x) << text;
    EXPECT_EQ(drawn->y, y) << text;
    return drawn;
}

std::pair<int, int> handDrawnAt() {
    const fake::DrawCall* hand = fake::findImage(assets->imgHand.handle);
    EXPECT_NE(hand, nullptr) << "no hand drawn";
    return hand != nullptr ? std::make_pair(hand->x, hand->y) : std::make_pair(-1, -1);
}

ScreenDriver::ScreenDriver(Scene* first) : current(first) { startFramePacer(); }

// A frame that ends the program leaves the last screen in `current`, so there is still one to quit
// and delete here.
ScreenDriver::~ScreenDriver() {
    current->quit();
    delete current;
}

namespace {

// In the game a play screen runs under its ParentPlay, which hands it the
// frame's hands; a play screen driven alone gets them the same way.
class HandsOver : public Scene {
public:
    explicit HandsOver(ScenePlay* played) : screen(played) {}
    Scene* update() override {
        screen->frame = playInputOf(input);
        after = screen->update();
        // Answers with itself while the screen goes on, so runFrame sees no change of scene and
        // the screen's own answer waits in `after` for ScreenDriver::frame to act on.
        return after != nullptr ? this : nullptr;
    }

    ScenePlay* screen;
    Scene* after = nullptr;
};

}  // namespace

bool ScreenDriver::frame() {
    fake::clearDraws();
    auto* play = dynamic_cast<ScenePlay*>(current);
    if (play == nullptr) return runFrame(current);
    HandsOver hands(play);
    Scene* running = &hands;
    if (!runFrame(running)) return false;
    if (hands.after != play) {
        delete play;
        current = hands.after;
    }
    return true;
}

void ScreenDriver::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

bool ScreenDriver::click(int x, int y) {
    fake::placeMouse(x, y, kit::kMouseLeft);
    frame();
    fake::placeMouse(x, y);
    return frame();
}

namespace {

// Children go first, since rmdir takes only an empty folder; a path that opendir cannot open is
// handled as a file.
void removeTree(const std::string& path) {
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            removeTree(path + "/" + name);
        }
        closedir(dir);
        rmdir(path.c_str());
    } else {
        chmod(path.c_str(), 0600);
        unlink(path.c_str());
    }
}

}  // namespace

TempWorkDir::TempWorkDir(bool withDataFolder) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd failed");
    previous = cwd;
    char pattern[] = "/tmp/nemoris-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    if (chdir(path.c_str()) != 0) throw std::runtime_error("chdir failed");
    if (withDataFolder) mkdir("data", 0755);
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    hadDataHome = dataHome != nullptr;
    // Copied before setenv below, which may change the memory getenv pointed into; unset is
    // remembered apart from empty, so the destructor can put back either.
    if (hadDataHome) previousDataHome = dataHome;
    setenv("XDG_DATA_HOME", (path + "/home").c_str(), 1);
}

TempWorkDir::~TempWorkDir() {
    if (hadDataHome) {
        setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // The folder is left before it is removed; if the way back fails, the tree stays where it is.
    if (chdir(previous.c_str()) == 0) removeTree(path);
}

std::string TempWorkDir::ownPath(const std::string& file) const { return path + "/home/nemoris/" + file; }

std::string readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int countCues(const SoundCues& posted, SoundCue cue) {
    int count = 0;
    for (int i = 0; i < posted.count; ++i) count += posted.cues[i] == cue ? 1 : 0;
    return count;
}
