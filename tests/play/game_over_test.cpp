#include "play/game_over.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/by_hand.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "play/rank_titles.h"
#include "rules/play_state.h"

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
    void endGame(GameMode mode, int score, bool cleared = false) {
        state = std::make_unique<PlayState>();
        initPlayState(*state, mode, {0, 0}, 0);
        state->readying = false;
        state->score = score;
        state->cleared = cleared;
        fake::placeMouse(0, 0);
        fake::clearSounds();
        driver = std::make_unique<ScreenDriver>(new GameOver(state.get()));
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

void PrintTo(const JingleCase& c, std::ostream* out) { *out << c.name; }

class GameOverJingleTest : public GameOverTest, public testing::WithParamInterface<JingleCase> {};

TEST_P(GameOverJingleTest, BannerWhileTheJinglePlaysThenTheResult) {
    const JingleCase& c = GetParam();
    const int jingle = c.cleared ? assets->sndGameclear : assets->sndGameover;
    fake::setSoundLength(jingle, c.samples, c.samplesPerSecond);
    endGame(GameMode::Ring, 42, c.cleared);
    const std::vector<fake::SoundEvent>& s = fake::sounds();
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
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(12, 400));
}

const std::string kNotSaved = "ハイスコアを保存できませんでした";

TEST_F(GameOverTest, ABestTheFileCouldNotTakeIsSaidInALineUnderTheScores) {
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

    driver->click(kTitleX, kButtonY);
    ASSERT_NE(dynamic_cast<Title*>(driver->current), nullptr);
    EXPECT_EQ(fake::playCount(assets->sndOpening), 1);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(42, 345));

    fake::placeMouse(400, 300);
    driver->frame();
    EXPECT_NE(fake::findText("ハイスコア:42"), nullptr) << "the title screen read the file before it was saved";

    driver.reset();
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(42, 345));
}

TEST_F(GameOverTest, RetryStartsAFreshGameOfTheSameModeAndKeepsTheNewBest) {
    endGame(GameMode::Block, 77);
    driver->frames(kBannerFrames);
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
    fake::clearSounds();
    driver.reset();
    ASSERT_EQ(fake::sounds().size(), 1u);
    EXPECT_EQ(fake::sounds()[0].sound, assets->sndGameover);
    EXPECT_EQ(fake::sounds()[0].action, fake::SoundAction::Stop);
    EXPECT_TRUE(kit::isSoundPlaying(assets->sndGameclear));
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(150, 345));
}

}  // namespace
