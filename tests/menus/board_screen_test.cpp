/*
 * Plays the board screen against scripted server answers and checks what it asks for, draws and
 * turns into. The fixture names the player and starts the global score sender on a board address;
 * openBoards then builds the screen, answers its two requests and runs one frame. Answers go to
 * the oldest open request, so the tests give them in the order asked: all time, today, then a
 * chosen replay. A click takes two frames, after which a test looks at the request list, the draws
 * or the type of the current screen.
 */
#include "menus/board_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/score_sender.h"
#include "app/screens.h"
#include "app/settings.h"
#include "fake/fake_kit.h"
#include "fake/fake_net.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "replays/replay_file.h"

namespace {

const char* const kBoard = "http://127.0.0.1:8787";
// Rows are 32 pixels from y 160: all time in x 40-389, today in x 410-759.
constexpr int kAllTimeX = 200;
constexpr int kTodayX = 600;
// The middle of a row, 16 of its 32 pixels down: row 0 gives 176 and row 3 gives 272.
int rowY(int row) { return 160 + 32 * row + 16; }

kit::HttpAnswer boardOf(const std::vector<BoardEntry>& entries) {
    std::string json = R"({"entries": [)";
    for (const BoardEntry& entry : entries) {
        // The opening ends in '[' and each entry in '}', so a comma goes before every entry but
        // the first, and no entries give an empty list.
        if (json.back() == '}') json += ", ";
        json += "{\"rank\": " + std::to_string(entry.rank) + ", \"name\": \"" + entry.name +
                "\", \"score\": " + std::to_string(entry.score) + ", \"id\": \"" + entry.id +
                "\", \"at\": \"2026-12-14T10:31:05Z\"}";
    }
    return {200, json + "]}", -1};
}

class BoardScreenTest : public FreshStartTest {
protected:
    void SetUp() override {
        FreshStartTest::SetUp();
        fake::resetNet();
        // Written into `dir`, which is built with the fixture, before SetUp. The name makes the
        // rows of nemo the player's own.
        writeFileBytes("data/settings.txt", "name=nemo\n");
        applySavedSettings();
        startSender(scoreSender, kBoard);
    }

    // The sender is a global that outlives the fixture, so the start made in SetUp is replaced
    // here.
    void TearDown() override { startSender(scoreSender, ""); }

    // The board screen of the mode with both its boards answered.
    void openBoards(GameMode mode, const std::vector<BoardEntry>& allTime, const std::vector<BoardEntry>& today) {
        // The new screen is built before reset() destroys the old driver and its screen.
        driver.reset(new ScreenDriver(makeBoardScreen(mode)));
        fake::answer(boardOf(allTime));
        fake::answer(boardOf(today));
        driver->frame();
    }

    // A block game played here to its end with no hand on the bow: its replay's bytes.
    static std::string aRealReplay() {
        {
            ScreenDriver game(makeGameScreen(GameMode::Block, {0, 0}));
            // Looks at the previous frame's draws before running another; the count only keeps a
            // game that does not end from hanging the test.
            for (int frame = 0; frame < 100000 && fake::findText("GAME OVER") == nullptr; ++frame) game.frame();
        }
        const std::vector<std::uint8_t> bytes = encodeReplay(*lastGameReplay());
        return std::string(bytes.begin(), bytes.end());
    }

    // Declared before `driver`, so it is destroyed after it and the last screen still quits inside
    // the temporary folder.
    TempWorkDir dir;
    std::unique_ptr<ScreenDriver> driver;
};

TEST_F(BoardScreenTest, ShowsTheTenBestOfAllTimeBesideTodaysWithThePlayersOwnMarked) {
    openBoards(GameMode::Block, {{1, "ann", 476, "a1"}, {2, "nemo", 210, "b2"}}, {{1, "nemo", 210, "b2"}});
    const std::vector<kit::HttpRequest>& asked = fake::requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].url, std::string(kBoard) + "/v1/boards/block?period=all&limit=10");
    EXPECT_EQ(asked[1].url, std::string(kBoard) + "/v1/boards/block?period=day&limit=10");
    driver->frame();
    const fake::DrawCall* ann = fake::findText("ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->kind, fake::Draw::TextUtf8);
    EXPECT_EQ(fake::countText("nemo"), 2);
    EXPECT_NE(fake::findText("nemo")->color, ann->color);
    EXPECT_NE(fake::findText("476"), nullptr);

    // The other mode's tab asks for its boards.
    driver->click(200, 80);
    ASSERT_EQ(fake::requests().size(), 4u);
    EXPECT_EQ(fake::requests()[2].url, std::string(kBoard) + "/v1/boards/ring?period=all&limit=10");
}

TEST_F(BoardScreenTest, AnEntryChosenIsFetchedCheckedAndWatched) {
    const std::string replay = aRealReplay();
    startFresh();
    openBoards(GameMode::Block, {{1, "ann", 476, "a1"}}, {{1, "bob", 300, "c3"}});
    // Both boards have a row here; asking for c3, not a1, shows that the column counts too.
    driver->click(kTodayX, rowY(0));
    ASSERT_EQ(fake::requests().size(), 3u);
    EXPECT_EQ(fake::requests()[2].url, std::string(kBoard) + "/v1/replays/c3");
    // Nothing under a row with no entry.
    driver->click(kAllTimeX, rowY(3));
    EXPECT_EQ(fake::requests().size(), 3u);

    fake::answer({200, replay, -1});
    driver->frame();
    ASSERT_NE(dynamic_cast<ParentPlay*>(driver->current), nullptr);
    driver->frame();
    EXPECT_NE(fake::findText("REPLAY"), nullptr);
}

TEST_F(BoardScreenTest, AReplayThatDoesNotPlayIsSaidAndAnIdThatIsNoIdIsNeverAskedFor) {
    openBoards(GameMode::Ring, {{1, "ann", 476, "../../v1/health"}, {2, "bob", 300, "b2"}}, {});
    driver->click(kAllTimeX, rowY(0));
    EXPECT_EQ(fake::requests().size(), 2u);
    driver->click(kAllTimeX, rowY(1));
    ASSERT_EQ(fake::requests().size(), 3u);
    fake::answer({200, "NMRP and nothing more", -1});
    driver->frames(2);
    EXPECT_NE(dynamic_cast<BoardScreen*>(driver->current), nullptr);
    bool said = false;
    for (const fake::DrawCall& call : fake::draws()) {
        // rfind from 0 matches only at the start of the text, so whatever reason follows the colon
        // is accepted.
        said = said || call.text.rfind("リプレイ: ", 0) == 0;
    }
    EXPECT_TRUE(said);
}

TEST_F(BoardScreenTest, ABoardOutOfReachIsSaidInOneLineThenTheTitleComesBack) {
    driver.reset(new ScreenDriver(makeBoardScreen(GameMode::Ring)));
    fake::answer({0, "", -1});
    fake::answer({0, "", -1});
    driver->frame();
    EXPECT_NE(fake::findText("ランキングにつながりません"), nullptr);
    // With the frame above this makes 180 frames, by which the title must be back.
    driver->frames(3 * 60 - 1);
    EXPECT_NE(dynamic_cast<Title*>(driver->current), nullptr);
}

TEST_F(BoardScreenTest, BackOrEscGoesToTheTitle) {
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "戻る");
        openBoards(GameMode::Ring, {}, {});
        EXPECT_NE(fake::findText("まだ記録がありません"), nullptr);
        if (byEsc) {
            fake::setKey(kit::kKeyEscape, true);
            driver->frame();
            fake::setKey(kit::kKeyEscape, false);
        } else {
            driver->click(400, 550);
        }
        EXPECT_NE(dynamic_cast<Title*>(driver->current), nullptr);
    }
}

}  // namespace
