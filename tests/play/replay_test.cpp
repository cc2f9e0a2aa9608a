#include "replays/replay_check.h"
#include "saves/replay_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/parent_play.h"

namespace {

constexpr int kAimRight = 489;  // the rest nock point's height: aim 0
constexpr int kLongestTestGame = 20000;

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The save file with these bests, little-endian as the game keeps them.
void writeBests(int ring, int block) {
    std::string bytes;
    for (int best : {ring, block}) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(best >> shift));
    }
    writeFileBytes("data/save.dat", bytes);
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadFakeAssets();
        input = InputState{};
        fake::setMouse(700, kAimRight);
    }

    // Runs frames until the result screen shows its banner; the last HUD
    // score drawn over the field then.
    static std::string playToTheResult(ScreenDriver& driver) {
        for (int frame = 0; frame < kLongestTestGame; ++frame) {
            driver.frame();
            if (fake::findText("GAME OVER") != nullptr || fake::findText("GAME CLEAR") != nullptr) {
                const fake::DrawCall* score = fake::findTextAt(640, 10);
                return score != nullptr ? score->text : "";
            }
        }
        ADD_FAILURE() << "the game did not end";
        return "";
    }

    // A ring game played through the real screens: six shots that miss to
    // the right, the mouse moving between them, and one draw held into a
    // pause whose quick clicks end with the button up, so that it lets the
    // draw go: five lives lost. Returns the score drawn as it ended.
    static std::string playLostRingGame(ScreenDriver& driver) {
        driver.frames(121);
        for (int shot = 0; shot < 6; ++shot) {
            fake::setMouse(700, kAimRight - shot * 37);
            fake::setButtons(kit::kMouseLeft);
            driver.frames(12 + shot);
            if (shot == 1) pauseWithQuickClicks(driver);
            fake::setButtons(0);
            driver.frames(30);
        }
        return playToTheResult(driver);
    }

    static void pauseWithQuickClicks(ScreenDriver& driver) {
        fake::setButtons(kit::kMouseLeft | kit::kMouseRight);
        driver.frame();
        fake::setButtons(kit::kMouseLeft);
        driver.frame();  // the right button let go: the pause screen
        for (int click = 0; click < 3; ++click) {
            fake::setButtons(0);
            driver.frame();
            fake::setButtons(kit::kMouseLeft);
            driver.frame();
        }
        fake::setButtons(0);
        driver.frame();
        fake::setButtons(kit::kMouseRight);
        driver.frame();
        fake::setButtons(0);
        driver.frame();  // resumed with the left button up
    }

    static Replay readLast(GameMode mode) {
        const ReplayCheck check = checkReplayFile(lastReplayPath(mode).c_str());
        EXPECT_EQ(check.problem(), "");
        return check.replay;
    }

    TempWorkDir workDir;
};

TEST_F(ReplayTest, APlayedGameIsRecordedAndReplaysToItsResult) {
    for (GameMode mode : {GameMode::Ring, GameMode::Block}) {
        SCOPED_TRACE(modeName(mode));
        loadFakeAssets();
        input = InputState{};
        std::string liveScore;
        {
            ScreenDriver driver(new ParentPlay(mode, {700, kAimRight}));
            liveScore = mode == GameMode::Ring ? playLostRingGame(driver) : playToTheResult(driver);
        }
        ASSERT_TRUE(fileExists(lastReplayPath(mode)));
        const Replay replay = readLast(mode);
        EXPECT_EQ(replay.mode, mode);
        ReplayResult reached{};
        EXPECT_EQ(checkReplay(replay, reached), "");
        EXPECT_EQ(reached.frames, replay.result.frames);

        // Watched again, the game comes to the same screen and score.
        loadFakeAssets();
        input = InputState{};
        ScreenDriver watching(new ParentPlay(replay));
        watching.frame();
        EXPECT_NE(fake::findText("REPLAY"), nullptr);
        EXPECT_EQ(playToTheResult(watching), liveScore);
    }
}

// The pad unplugged in a draw pauses the game before that frame's rules, so
// the draw is let go, not loosed; the replay pauses in the same frame.
TEST_F(ReplayTest, AGamePausedByAnUnpluggedPadReplaysToItsResult) {
    std::string liveScore;
    {
        ScreenDriver driver(new ParentPlay(GameMode::Ring, {700, kAimRight}));
        driver.frames(121);
        fake::setPadButtons(kit::kMouseLeft);
        driver.frames(20);
        fake::unplugPad();
        fake::setPadButtons(0);
        driver.frames(3);
        fake::setButtons(kit::kMouseRight);
        driver.frame();
        fake::setButtons(0);
        driver.frame();  // resumed
        liveScore = playLostRingGame(driver);
    }
    const Replay replay = readLast(GameMode::Ring);
    ReplayResult reached{};
    EXPECT_EQ(checkReplay(replay, reached), "");

    loadFakeAssets();
    input = InputState{};
    ScreenDriver watching(new ParentPlay(replay));
    EXPECT_EQ(playToTheResult(watching), liveScore);
}

// Five minutes of aiming in strokes, as a hand moves a mouse, then the game lost.
TEST_F(ReplayTest, AFiveMinuteGameIsKeptSmall) {
    ScreenDriver driver(new ParentPlay(GameMode::Ring, {700, kAimRight}));
    for (int frame = 0; frame < 5 * 60 * kFramesPerSecond; ++frame) {
        const int stroke = frame % 90;  // 30 frames of moving, 60 of holding still
        if (stroke < 30) fake::setMouse(500 + stroke * stroke / 4, 300 - stroke * 3 + frame / 90 % 50);
        driver.frame();
    }
    playLostRingGame(driver);
    const std::size_t bytes = readFileBytes(lastReplayPath(GameMode::Ring)).size();
    EXPECT_LT(bytes, 24000u);
    RecordProperty("bytes", static_cast<int>(bytes));
    std::printf("a five-minute game: %zu bytes\n", bytes);
}

TEST_F(ReplayTest, ANewBestKeepsItsGameAndAWatchedGameSetsNoBest) {
    writeBests(-1, 0);  // any ring game beats it
    {
        ScreenDriver driver(new ParentPlay(GameMode::Ring, {700, kAimRight}));
        playLostRingGame(driver);
    }
    EXPECT_TRUE(fileExists(bestReplayPath(GameMode::Ring)));
    EXPECT_EQ(readFileBytes(bestReplayPath(GameMode::Ring)), readFileBytes(lastReplayPath(GameMode::Ring)));
    EXPECT_EQ(readFileBytes("data/save.dat").substr(0, 4), std::string(4, '\0'));

    // Watching the same game with the old best back in the file keeps it.
    writeBests(-1, 0);
    std::remove(bestReplayPath(GameMode::Ring).c_str());
    {
        ScreenDriver watching(new ParentPlay(readLast(GameMode::Ring)));
        playToTheResult(watching);
    }
    EXPECT_FALSE(fileExists(bestReplayPath(GameMode::Ring)));
    EXPECT_EQ(readFileBytes("data/save.dat").substr(0, 4), std::string(4, '\xff'));
}

TEST_F(ReplayTest, AReplayThatCannotBeWrittenLeavesTheSaveFileItsBest) {
    writeBests(-1, 0);
    writeFileBytes("data/replays", "a file where the folder would go");
    {
        ScreenDriver driver(new ParentPlay(GameMode::Ring, {700, kAimRight}));
        playLostRingGame(driver);
    }
    EXPECT_EQ(readFileBytes("data/replays"), "a file where the folder would go");
    EXPECT_EQ(readFileBytes("data/save.dat").substr(0, 4), std::string(4, '\0'));
}

TEST_F(ReplayTest, AReplayDroppedOnTheTitleIsWatchedAndABrokenOneNamedOnTheBar) {
    {
        ScreenDriver driver(new ParentPlay(GameMode::Ring, {700, kAimRight}));
        playLostRingGame(driver);
    }
    writeFileBytes("broken.nrp", "NMRP but nothing more");
    ScreenDriver driver(new Title);
    driver.frame();
    fake::dropFile("broken.nrp");
    driver.frame();
    const char* const reason = "リプレイ: truncated";
    for (int frame = 0; frame < 4 * kFramesPerSecond; ++frame) {
        ASSERT_NE(fake::findText(reason), nullptr) << "frame " << frame;
        EXPECT_EQ(fake::findText("ハイスコア:0"), nullptr);
        driver.frame();
    }
    EXPECT_EQ(fake::findText(reason), nullptr);
    EXPECT_NE(dynamic_cast<Title*>(driver.current), nullptr);

    fake::dropFile(lastReplayPath(GameMode::Ring));
    driver.frame();
    EXPECT_NE(dynamic_cast<ParentPlay*>(driver.current), nullptr);
    driver.frame();
    EXPECT_NE(fake::findText("REPLAY"), nullptr);
}

// A recorded game to spoil in every way a file can be spoilt.
class BadReplayTest : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        ScreenDriver driver(new ParentPlay(GameMode::Ring, {700, kAimRight}));
        playLostRingGame(driver);
        const std::string bytes = readFileBytes(lastReplayPath(GameMode::Ring));
        good.assign(bytes.begin(), bytes.end());
    }

    std::vector<std::uint8_t> good;
};

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
    for (int i = 0; i < 2; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

// The header's last four bytes: the input's length in format 3; in format 2
// the arrow's length and the archer's height, two bytes each.
constexpr std::size_t kInputLengthAt = 25;

// The same game as format 2 wrote it, with these sizes of its pictures.
void asFormat2(std::vector<std::uint8_t>& bytes, int arrowLength, int bodyHeight) {
    put16(bytes, 4, 2);
    put16(bytes, kInputLengthAt, arrowLength);
    put16(bytes, kInputLengthAt + 2, bodyHeight);
}

TEST_F(BadReplayTest, EachFaultIsNamedInOneLine) {
    const std::string size = std::to_string(good.size());
    const std::string sizeLess1 = std::to_string(good.size() - 1);
    const struct {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        std::string reason;  // how the line begins; empty: no fault
    } cases[] = {
        {"empty", [](auto& bytes) { bytes.clear(); }, "empty file"},
        {"random bytes", [](auto& bytes) { for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7); },
         "not a replay"},
        {"header cut", [](auto& bytes) { bytes.resize(20); }, "truncated"},
        {"cut short", [](auto& bytes) { bytes.pop_back(); },
         "truncated: " + sizeLess1 + " bytes of the " + size + " its header promises"},
        {"a byte more", [](auto& bytes) { bytes.insert(bytes.begin() + 31, 0); }, "broken: longer than its header says"},
        {"a byte of the frames lost",
         [](auto& bytes) {
             bytes.erase(bytes.begin() + 31);
             put32(bytes, kInputLengthAt, get32(bytes, kInputLengthAt) - 1);
         },
         "truncated or broken"},
        {"other format", [](auto& bytes) { bytes[4] = 1; }, "replay format 1, this game reads formats 2 and 3"},
        {"format 2 with the rules' sizes", [](auto& bytes) { asFormat2(bytes, 48, 105); }, ""},
        {"format 2 with a longer arrow", [](auto& bytes) { asFormat2(bytes, 144, 105); },
         "played with a 144-pixel arrow and a 105-pixel archer, this game's are 48 and 105"},
        {"newer game", [](auto& bytes) { bytes[6] = 99; }, "recorded by version 99."},
        {"2^31 frames", [](auto& bytes) { put32(bytes, bytes.size() - 8, 1u << 31); },
         "claims 2147483648 frames, more than a replay holds"},
        {"a frame more than kept", [](auto& bytes) { put32(bytes, bytes.size() - 8, get32(bytes, bytes.size() - 8) + 1); },
         "truncated or broken"},
        {"wrong checksum", [](auto& bytes) { bytes.back() ^= 1; }, "the game ends in another state"},
        {"wrong score", [](auto& bytes) { bytes[bytes.size() - 12] ^= 1; }, "the game scores"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        Replay replay{};
        std::string reason = decodeReplay(bytes.data(), bytes.size(), replay);
        ReplayResult reached{};
        if (reason.empty()) reason = checkReplay(replay, reached);
        if (c.reason.empty()) {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
        }
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
}

}  // namespace
