/*
 * Ends games on the fake kit and checks what the player then sees, hears and keeps: the banner,
 * the result lines, the saved bests, the two buttons and the sending of a score. endGame builds a
 * finished play state and gives a GameOver screen to a ScreenDriver; frames and clicks move it on,
 * and the tests read the recorded draws and sounds and the files in a temporary folder. The banner
 * lasts as long as its jingle, so the jingles are given short lengths before the screen is made.
 * The sending tests add a board's address and feed its answers by hand between frames.
 */
#include "play/game_over.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "app/score_sender.h"
#include "app/settings.h"
#include "fake/by_hand.h"
#include "fake/fake_kit.h"
#include "fake/fake_net.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "play/rank_titles.h"
#include "rules/play_state.h"
#include "saves/outbox.h"

namespace {

// 20 pixels a byte in the fake button font: "リトライ" spans x 190-350 and
// "タイトル" x 430-590, both y 400-440.
constexpr int kRetryX = 270;
constexpr int kTitleX = 510;
constexpr int kButtonY = 420;

const std::string kFullWidthSpace("\x81\x40");
const kit::Color kWhite = kit::color(255, 255, 255);

std::string scoreLine(int score) {
    return kFullWidthSpace + kFullWidthSpace + "スコア" + " " + kFullWidthSpace + kFullWidthSpace +
           std::to_string(score);
}
std::string titleLine(const std::string& title) {
    return kFullWidthSpace + " " + kFullWidthSpace + "称号" + "  " + kFullWidthSpace + kFullWidthSpace + title;
}
std::string bestLine(int best) { return kFullWidthSpace + "ハイスコア" + " " + kFullWidthSpace + std::to_string(best); }

// The jingles of these tests last 2205 samples at 44100 a second: a banner
// of three frames.
constexpr int kJingleSamples = 2205;
constexpr int kJingleRate = 44100;
// 2205 / 44100 is 0.05 seconds, which is 3 frames at 60 a second. It has to change together with
// the two constants above, since showResult counts on it to land on the result's first frame.
constexpr int kBannerFrames = 3;

class GameOverTest : public FreshStartTest {
protected:
    void SetUp() override {
        FreshStartTest::SetUp();
        for (int jingle : {assets->sndGameover, assets->sndGameclear}) {
            fake::setSoundLength(jingle, kJingleSamples, kJingleRate);
        }
    }

    // The end of a game; the test owns the state, as the game's ParentPlay would.
    void endGame(GameMode mode, int score, bool cleared = false, const Replay* played = nullptr) {
        state = std::make_unique<PlayState>();
        initPlayState(*state, mode, {0, 0}, 0);
        state->readying = false;
        state->score = score;
        state->cleared = cleared;
        fake::placeMouse(0, 0);
        // Cleared before the screen is made, because making it already stops and starts sounds:
        // the jingle test finds three events before any frame has run.
        fake::clearSounds();
        // Without a replay in `played` the result does not offer to send the game.
        driver = std::make_unique<ScreenDriver>(new GameOver(state.get(), played));
    }

    // The banner's frames, then the first frame of the result.
    void showResult() const { driver->frames(kBannerFrames + 1); }

    TempWorkDir dir;
    std::unique_ptr<PlayState> state;
    std::unique_ptr<ScreenDriver> driver;  // destroyed before the state it uses
};

// Each of the three formats is 17 bytes with its two-byte conversion.
TEST_F(GameOverTest, ResultLinesAreTheirSeventeenByteFormatsFilledIn) {
    endGame(GameMode::Ring, 7);
    showResult();
    struct Line {
        int y;
        std::size_t valueBytes;
    };
    // The two-byte conversion gives way to the value: the scores and bests of 7 take 1 byte, the
    // rank title 4 for its two double-byte characters. The lines are thus 16, 19 and 16 bytes
    // long.
    for (const Line& line : {Line{170, 1}, Line{210, 4}, Line{300, 1}}) {
        const fake::DrawCall* text = fake::findTextAt(180, line.y);
        ASSERT_NE(text, nullptr) << "line at y " << line.y;
        EXPECT_EQ(text->text.size(), 17 - 2 + line.valueBytes) << "line at y " << line.y;
    }
}

struct JingleCase {
    const char* name;
    bool cleared;
    const char* banner;
    int bannerX;
    int samples;  // the jingle's length
    int samplesPerSecond;
    int bannerFrames;
};

// GoogleTest finds this by its argument's type and prints the case's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const JingleCase& c, std::ostream* out) { *out << c.name; }

class GameOverJingleTest : public GameOverTest, public testing::WithParamInterface<JingleCase> {};

TEST_P(GameOverJingleTest, BannerWhileTheJinglePlaysThenTheResult) {
    const JingleCase& c = GetParam();
    const int jingle = c.cleared ? assets->sndGameclear : assets->sndGameover;
    fake::setSoundLength(jingle, c.samples, c.samplesPerSecond);
    endGame(GameMode::Ring, 42, c.cleared);
    const std::vector<fake::SoundEvent>& s = fake::sounds();
    // No frame has run yet, so these come from making the screen. The order matters: the game's
    // music and the miss sound stop before the jingle starts.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].sound, assets->sndGame);
    EXPECT_EQ(s[0].action, fake::SoundAction::Stop);
    EXPECT_EQ(s[1].sound, assets->sndMiss);
    EXPECT_EQ(s[1].action, fake::SoundAction::Stop);
    EXPECT_EQ(s[2].sound, jingle);
    EXPECT_EQ(s[2].action, fake::SoundAction::Play);
    EXPECT_EQ(s[2].playback, kit::Playback::Once);
    EXPECT_TRUE(s[2].fromStart);

    for (int frame = 1; frame <= c.bannerFrames; ++frame) {
        SCOPED_TRACE(frame);
        driver->frame();
        const fake::DrawCall* banner = fake::findText(c.banner);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->x, c.bannerX);
        EXPECT_EQ(banner->y, 240);
        EXPECT_EQ(banner->color, kWhite);
        EXPECT_EQ(banner->font, assets->fontBanner);
        EXPECT_EQ(fake::findText(scoreLine(42)), nullptr);
        EXPECT_EQ(fake::findText("NEW"), nullptr);
        EXPECT_EQ(fake::findText("リトライ"), nullptr);
        EXPECT_NE(fake::findText("SCORE:0042"), nullptr) << "the frozen field lies under the banner";
    }

    // One frame after the banner's last, so a banner a frame too long fails here, and one too
    // short fails in the loop above.
    driver->frame();
    EXPECT_EQ(fake::findText(c.banner), nullptr);
    EXPECT_NE(fake::findText(scoreLine(42)), nullptr);
    EXPECT_NE(fake::findText("リトライ"), nullptr);
    EXPECT_NE(fake::findText("タイトル"), nullptr);
    EXPECT_NE(fake::findText("NEW"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, GameOverJingleTest,
                         // 2205 samples at 44100 a second are three frames exactly; 1103 at
                         // 22050 a little more, and a frame begun counts whole.
                         testing::Values(JingleCase{"Lost", false, "GAME OVER", 245, 2205, 44100, 3},
                                         JingleCase{"Cleared", true, "GAME CLEAR", 225, 1103, 22050, 4}),
                         CaseName());

TEST_F(GameOverTest, ResultShowsScoreRankTitleAndTheNewBest) {
    // The first number is the ring mode's best, the second the block mode's. A ring score of 42
    // beats 12 and replaces it, while 345 has to come through unchanged.
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    endGame(GameMode::Ring, 42);
    showResult();

    struct Line {
        std::string text;
        int x, y;
        kit::Color colour;
    };
    const Line lines[] = {{scoreLine(42), 180, 170, kWhite},
                          {titleLine("ガサツ"), 180, 210, kWhite},
                          {bestLine(42), 180, 300, kWhite},
                          {"NEW", 560, 300, kit::color(255, 80, 0)}};
    for (const Line& line : lines) {
        const fake::DrawCall* text = fake::findText(line.text);
        ASSERT_NE(text, nullptr) << line.text;
        EXPECT_EQ(text->x, line.x) << line.text;
        EXPECT_EQ(text->y, line.y) << line.text;
        EXPECT_EQ(text->color, line.colour) << line.text;
        EXPECT_EQ(text->font, assets->fontResult) << line.text;
    }
    expectTextAt("リトライ", 190, 400);
    expectTextAt("タイトル", 430, 400);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(42, 345)) << "the new best is written as the result shows it";
}

// The result keeps its picture while it looks the same: the banner gives way
// to the lines, and an entry lit and put out again shows as it is now, once.
TEST_F(GameOverTest, TheBannerAndTheLitEntriesShowAsTheyAreNow) {
    endGame(GameMode::Ring, 42);
    const kit::Color lit = kit::color(255, 122, 0);
    const kit::Color unlit = kit::color(0, 0, 0);
    driver->frame();
    EXPECT_EQ(fake::countText("GAME OVER"), 1);
    EXPECT_EQ(fake::countText(scoreLine(42)), 0);
    // One frame has run already, so these four make five, past the banner's three.
    showResult();
    struct Frame {
        int x;
        kit::Color retry;
    };
    // The pointer goes on to the entry, stays, leaves and stays away, so both changes are tried
    // and also a frame after each in which nothing changes. A kept picture that was not renewed
    // would show the old colour; one drawn over would show the entry twice.
    for (const Frame& frame : {Frame{0, unlit}, Frame{kRetryX, lit}, Frame{kRetryX, lit}, Frame{0, unlit},
                               Frame{0, unlit}}) {
        fake::placeMouse(frame.x, kButtonY);
        driver->frame();
        EXPECT_EQ(fake::countText("GAME OVER"), 0);
        EXPECT_EQ(fake::countText(scoreLine(42)), 1);
        ASSERT_EQ(fake::countText("リトライ"), 1) << "pointer at x " << frame.x;
        EXPECT_EQ(fake::findText("リトライ")->color, frame.retry) << "pointer at x " << frame.x;
    }
}

struct BestCase {
    const char* name;
    bool fileExists;
    std::string fileBytes;
    GameMode mode;
    int score;
    bool isNewBest;
    int bestShown;
};

void PrintTo(const BestCase& c, std::ostream* out) { *out << c.name; }

class GameOverBestTest : public GameOverTest, public testing::WithParamInterface<BestCase> {};

TEST_P(GameOverBestTest, OnlyAHigherScoreIsANewBest) {
    const BestCase& c = GetParam();
    if (c.fileExists) writeFileBytes(kSaveFile, c.fileBytes);
    endGame(c.mode, c.score);
    showResult();
    EXPECT_EQ(fake::findText("NEW") != nullptr, c.isNewBest);
    EXPECT_NE(fake::findText(bestLine(c.bestShown)), nullptr);
    EXPECT_NE(fake::findText(titleLine(rankTitleFor(c.mode, c.score))), nullptr);
}

// An equal score is no new best. Without a file the best counts as 0, so a score of 0 does not
// beat it, yet 0 does beat a saved -5. In OtherModesBestIgnored the 500 belongs to the ring mode,
// so 20 is compared with the block mode's 0 and wins.
INSTANTIATE_TEST_SUITE_P(
    Scores, GameOverBestTest,
    testing::Values(BestCase{"EqualRing", true, savedBytes(12, 345), GameMode::Ring, 12, false, 12},
                    BestCase{"EqualBlock", true, savedBytes(12, 345), GameMode::Block, 345, false, 345},
                    BestCase{"LowerBlock", true, savedBytes(12, 345), GameMode::Block, 344, false, 345},
                    BestCase{"HigherBlock", true, savedBytes(12, 345), GameMode::Block, 1000, true, 1000},
                    BestCase{"OtherModesBestIgnored", true, savedBytes(500, 0), GameMode::Block, 20, true, 20},
                    BestCase{"ZeroWithoutFile", false, "", GameMode::Ring, 0, false, 0},
                    BestCase{"ZeroBeatsNegative", true, savedBytes(-5, 0), GameMode::Ring, 0, true, 0}),
    CaseName());

// A game closed, killed or cut off from its display on the result screen
// keeps the best it shows: the file has it before the first frame.
TEST_F(GameOverTest, TheNewBestIsInTheFileAsTheResultBegins) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    endGame(GameMode::Block, 400);
    // No frame has been driven since endGame, so the bytes were written while the screen was being
    // made. A save put off to the first frame or to the screen's end would fail here.
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(12, 400));
}

const std::string kNotSaved = "ハイスコアを保存できませんでした";

TEST_F(GameOverTest, ABestTheFileCouldNotTakeIsSaidInALineUnderTheScores) {
    // The folder has to go before a file can take its name. With plain files standing where both
    // folders should be, nothing can be created beneath either of them, so the save fails in the
    // game's folder and in the player's.
    rmdir("data");
    writeFileBytes("data", "a file where the game's folder should be");
    writeFileBytes("home", "a file where the player's data folder should be");
    endGame(GameMode::Ring, 42);
    driver->frame();
    EXPECT_EQ(fake::findText(kNotSaved), nullptr) << "not over the banner";
    driver->frames(kBannerFrames);
    const fake::DrawCall* line = fake::findText(kNotSaved);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->y, 345) << "between the best line and the buttons";
    EXPECT_EQ(line->x, 400 - kit::textWidth(kNotSaved.c_str(), static_cast<int>(kNotSaved.size()), line->font) / 2);
    EXPECT_EQ(line->font, assets->fontResult);
    EXPECT_EQ(line->color, kWhite);
    EXPECT_NE(fake::findText("NEW"), nullptr) << "the best is still this game's";
}

TEST_F(GameOverTest, NoLineWhenTheFileTookTheBests) {
    endGame(GameMode::Ring, 42);
    showResult();
    EXPECT_EQ(fake::findText(kNotSaved), nullptr);
}

TEST_F(GameOverTest, TitleDuringTheBannerLeavesAndTheNewTitleReadsTheNewBest) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    endGame(GameMode::Ring, 42);
    driver->frame();
    ASSERT_NE(fake::findText("GAME OVER"), nullptr);

    // The button is not drawn during the banner, but its place already answers a click.
    driver->click(kTitleX, kButtonY);
    ASSERT_NE(dynamic_cast<Title*>(driver->current), nullptr);
    EXPECT_EQ(fake::playCount(assets->sndOpening), 1);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(42, 345));

    fake::placeMouse(400, 300);
    driver->frame();
    EXPECT_NE(fake::findText("ハイスコア:42"), nullptr) << "the title screen read the file before it was saved";

    // Ending the title screen must not write older bests over the new one.
    driver.reset();
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(42, 345));
}

TEST_F(GameOverTest, RetryStartsAFreshGameOfTheSameModeAndKeepsTheNewBest) {
    endGame(GameMode::Block, 77);
    driver->frames(kBannerFrames);
    // Only the banner's frames have run, so the click falls as the result takes over, and the game
    // over jingle is still stopped.
    driver->click(kRetryX, kButtonY);
    ASSERT_NE(dynamic_cast<ParentPlay*>(driver->current), nullptr);
    EXPECT_EQ(fake::sounds().back().sound, assets->sndGameover);
    EXPECT_EQ(fake::sounds().back().action, fake::SoundAction::Stop);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(0, 77));

    driver->frame();
    EXPECT_NE(fake::findText("READY?"), nullptr);
    EXPECT_NE(fake::findText("SCORE:0000"), nullptr);
    EXPECT_EQ(fake::drawsOf(fake::Draw::Image, assets->imgLifeOn.handle).size(), 2u)
        << "block mode starts with both lives";
}

TEST_F(GameOverTest, ProgramEndOnTheResultKeepsTheNewBestAndLetsTheClearJingleRing) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    endGame(GameMode::Ring, 150, true);
    driver->frame();
    // Empties the record of sounds so that the one event counted below comes from destroying the
    // screen. What is playing is kept apart from that record, so the clear jingle can still be
    // found ringing.
    fake::clearSounds();
    driver.reset();
    ASSERT_EQ(fake::sounds().size(), 1u);
    EXPECT_EQ(fake::sounds()[0].sound, assets->sndGameover);
    EXPECT_EQ(fake::sounds()[0].action, fake::SoundAction::Stop);
    EXPECT_TRUE(kit::isSoundPlaying(assets->sndGameclear));
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(150, 345));
}

}  // namespace

// A board set, as at start: the result offers to send the game played.
class GameOverSendingTest : public GameOverTest {
protected:
    void SetUp() override {
        GameOverTest::SetUp();
        fake::resetNet();
        applySavedSettings();  // no settings file: no name yet
        // Comes after the net is reset and the settings are read again, so that the sender starts
        // with no answer or name left from another test. TearDown gives it an empty address, which
        // means no board.
        startSender(scoreSender, "http://127.0.0.1:8787");
    }

    // The other tests' frames send nothing.
    void TearDown() override { startSender(scoreSender, ""); }

    // The settings in use are held in memory, so writing the file is not enough; they have to be
    // applied again.
    static void nameThePlayer(const std::string& name) {
        writeFileBytes("data/settings.txt", "name=" + name + "\n");
        applySavedSettings();
    }

    void endPlayedGame() {
        endGame(GameMode::Ring, 210, false, &played);
        showResult();
    }

    // "ランキングに送る": 16 bytes, x 240-560, y 460-500.
    void chooseSending() const { driver->click(400, 480); }

    static std::vector<std::string> outbox() { return kit::listPlayerFolder(kOutboxFolder); }

    // The 210 among its last numbers is the score that endPlayedGame gives the state, so replay
    // and result agree.
    Replay played{gameVersion(), GameMode::Ring, 7, {10, 20}, {1, 2, 3}, {210, 600, 42}};
};

const char* const kSendEntry = "ランキングに送る";
// ネモ in UTF-8, as it is typed.
const char* const kTypedName = "\xE3\x83\x8D\xE3\x83\xA2";

TEST_F(GameOverSendingTest, TheEntryIsOfferedForAGamePlayedHereWhileABoardIsSet) {
    struct Case {
        const char* name;
        bool board;
        bool playedHere;
        bool offered;
    } cases[] = {
        {"played, a board set", true, true, true},
        {"no board", false, true, false},
        {"watched or too long to keep", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSender(scoreSender, c.board ? "http://127.0.0.1:8787" : "");
        // A null replay stands for a game that was watched or ran too long to keep: even with a
        // board set there is nothing to send.
        endGame(GameMode::Ring, 210, false, c.playedHere ? &played : nullptr);
        driver->frames(kBannerFrames);
        EXPECT_EQ(fake::findText(kSendEntry), nullptr) << "offered over the banner";
        driver->frame();
        EXPECT_EQ(fake::findText(kSendEntry) != nullptr, c.offered);
    }
}

TEST_F(GameOverSendingTest, TheFirstSendingAsksTheNameKeepsItAndShowsTheRankOnceTheBoardAnswers) {
    endPlayedGame();
    chooseSending();
    driver->frame();
    ASSERT_TRUE(fake::typing());
    EXPECT_NE(fake::findText("ランキングに載せる名前"), nullptr);
    EXPECT_TRUE(outbox().empty());

    // Spaces around it are trimmed, as the board trims them.
    fake::type(std::string(" ") + kTypedName + " ");
    driver->frame();
    // While it is typed the line shows its spaces; trimming comes with Return, as the settings
    // file below shows. It is drawn as UTF-8, unlike the game's own Shift-JIS texts.
    const fake::DrawCall* line = fake::findText(std::string(" ") + kTypedName + " ");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, fake::Draw::TextUtf8);
    fake::enterLine();
    driver->frame();
    EXPECT_FALSE(fake::typing());
    EXPECT_EQ(readFileBytes("data/settings.txt"), std::string("fullscreen=0\nmute=0\nname=") + kTypedName + "\n");
    // The game is in the outbox before any answer has come, so it outlasts a board that does not
    // reply. The file goes once the board has accepted it, as the last check shows.
    ASSERT_EQ(outbox().size(), 1u);
    EXPECT_NE(fake::findText("送信中…"), nullptr);
    EXPECT_EQ(fake::findText(kSendEntry), nullptr) << "offered again";

    fake::answer({201, R"({"id": "ab12", "mode": "ring", "score": 210, "rank": 3, "dayRank": 1})", -1});
    driver->frames(2);
    EXPECT_NE(fake::findText("ランキング 3位（今日 1位）"), nullptr);
    EXPECT_TRUE(outbox().empty());
}

TEST_F(GameOverSendingTest, TheNameScreenKeepsNoNameTheBoardsWouldRefuseAndEscGoesBackUnsent) {
    endPlayedGame();
    chooseSending();
    driver->frame();
    // The spaces trim down to an empty name, and the tab is a control character. The name screen
    // has to stay open after each, so the next one can be typed straight away.
    for (const std::string& refused : {std::string(""), std::string("   "), std::string("a\tb")}) {
        fake::type(refused);
        fake::enterLine();
        driver->frame();
        EXPECT_TRUE(fake::typing()) << "took \"" << refused << "\"";
    }
    // Return while the input method still composes chooses its words, not the name.
    fake::type("nemo", "\xE3\x81\xAD");
    fake::enterLine();
    driver->frame();
    EXPECT_TRUE(fake::typing());
    const fake::DrawCall* composing = fake::findText("\xE3\x81\xAD");
    ASSERT_NE(composing, nullptr);
    EXPECT_EQ(composing->kind, fake::Draw::TextUtf8);

    // The key is held for one frame and let go for the next, so that Esc counts as one press and
    // does not also act on the result behind the name screen.
    fake::setKey(kit::kKeyEscape, true);
    driver->frame();
    fake::setKey(kit::kKeyEscape, false);
    driver->frame();
    EXPECT_FALSE(fake::typing());
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(currentSettings().name, "");
    EXPECT_NE(fake::findText(kSendEntry), nullptr);
}

TEST_F(GameOverSendingTest, WhatBecameOfTheGameIsSaidWhereTheEntryStood) {
    struct Case {
        const char* name;
        kit::HttpAnswer answer;
        std::string line;  // as drawn: Shift-JIS, or the board's reason in UTF-8
        bool leftInTheOutbox;
    } cases[] = {
        {"board away", {0, "", -1}, "つながりません。あとで送ります", true},
        {"board busy", {503, "", 30}, "つながりません。あとで送ります", true},
        {"refused",
         {422, R"({"error": "score 999 differs: the game played to 210"})", -1},
         "score 999 differs: the game played to 210",
         false},
    };
    // With a name already known, choosing the entry sends at once and no name screen comes
    // between.
    nameThePlayer("nemo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSender(scoreSender, "http://127.0.0.1:8787");
        // The first two cases leave their game in the outbox. Without emptying it, the next case
        // would count that file along with its own.
        for (const std::string& file : outbox())
            kit::removePlayerFile((std::string(kOutboxFolder) + "/" + file).c_str());
        endPlayedGame();
        chooseSending();
        fake::answer(c.answer);
        driver->frames(2);
        EXPECT_NE(fake::findText(c.line), nullptr);
        // A board that is away or busy may take the game later, so the file stays. A 422 is a
        // verdict on the game itself, which sending again would not change, so the file goes and
        // the board's own reason is shown.
        EXPECT_EQ(outbox().size(), c.leftInTheOutbox ? 1u : 0u);
    }
}
