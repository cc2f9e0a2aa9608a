/*
 * Runs the title screen with a scripted mouse and checks its picture, sounds, save file and the
 * screens it leads to. The tests work in a temporary folder, write a save first where the bests
 * matter, then build a Title inside a ScreenDriver and step it frame by frame. Hovering sets the
 * colour, the sound and the best shown in the bar; letting go of the left button on an entry acts.
 * Leaving the title, by a game or by destroying the driver, stops the music and writes the save,
 * so those checks come after it.
 */
#include "menus/title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/assets.h"
#include "app/input.h"
#include "app/score_sender.h"
#include "fake/by_hand.h"
#include "fake/fake_kit.h"
#include "fake/fake_net.h"
#include "fake/harness.h"
#include "menus/board_screen.h"
#include "play/parent_play.h"

namespace {

// The fake kit measures 20 pixels a byte in the 40-pixel button font, so the
// entries span x 280-520, 260-540 and 360-440.
struct EntryBox {
    const char* label;
    int left, top, right, bottom;
};
// Each character takes two bytes, so six of them are 6 * 2 * 20 = 240 pixels wide, centred in 800:
// (800 - 240) / 2 = 280. The right and bottom values count as inside, as the click cases show.
constexpr EntryBox kRingEntry{"リングモード", 280, 280, 520, 320};
constexpr EntryBox kBlockEntry{"ブロックモード", 260, 350, 540, 390};
constexpr EntryBox kExitEntry{"終了", 360, 420, 440, 460};

const kit::Color kOrange = kit::color(255, 122, 0);
const kit::Color kBlack = kit::color(0, 0, 0);
const kit::Color kWhite = kit::color(255, 255, 255);

class TitleTest : public FreshStartTest {
protected:
    static kit::Color entryColour(const EntryBox& entry) {
        const fake::DrawCall* text = fake::findText(entry.label);
        // A label not drawn fails here, so the 0 returned is not taken for a colour seen on
        // screen.
        EXPECT_NE(text, nullptr) << entry.label;
        return text ? text->color : 0;
    }

    static bool barShows(int best) { return fake::findText("ハイスコア:" + std::to_string(best)) != nullptr; }

    static int buttonSounds() { return fake::playCount(assets->sndButton); }

    // Icons of both images are counted, so the sum tells the modes apart: 5 for ring and 2 for
    // block.
    static int lifeIcons() {
        return static_cast<int>(fake::drawsOf(fake::Draw::Image, assets->imgLifeOn.handle).size() +
                                fake::drawsOf(fake::Draw::Image, assets->imgLifeOff.handle).size());
    }

    TempWorkDir dir;
};

TEST_F(TitleTest, ComesUpWithTheLogoTheMenuTheBarAndTheOpeningMusic) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    ScreenDriver driver(new Title);
    // No frame has run yet: building the title alone starts the music.
    ASSERT_EQ(fake::sounds().size(), 1u);
    EXPECT_EQ(fake::sounds()[0].sound, assets->sndOpening);
    EXPECT_EQ(fake::sounds()[0].playback, kit::Playback::Loop);
    EXPECT_TRUE(fake::sounds()[0].fromStart);

    fake::placeMouse(0, 0);
    ASSERT_TRUE(driver.frame());
    const fake::DrawCall* logo = fake::findText("ネモリス");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->x, 235);
    EXPECT_EQ(logo->y, 100);
    EXPECT_EQ(logo->color, kBlack);
    EXPECT_EQ(logo->font, assets->fontLogo);
    for (const EntryBox& entry : {kRingEntry, kBlockEntry, kExitEntry}) {
        const fake::DrawCall* text = fake::findText(entry.label);
        ASSERT_NE(text, nullptr) << entry.label;
        EXPECT_EQ(text->x, entry.left) << entry.label;
        EXPECT_EQ(text->y, entry.top) << entry.label;
        EXPECT_EQ(text->color, kBlack) << entry.label;
        EXPECT_EQ(text->font, assets->fontButton) << entry.label;
    }

    // The bar lies over everything above it in the frame but its own texts.
    auto bar = std::find_if(fake::draws().begin(), fake::draws().end(), [](const fake::DrawCall& d) {
        // One pixel past 0, 800 and 600 on the left, right and bottom; the top, 525, is below the
        // exit entry, which ends at 460.
        return d.kind == fake::Draw::Box && d.x == -1 && d.y == 525 && d.x2 == 801 && d.y2 == 601;
    });
    ASSERT_NE(bar, fake::draws().end());
    EXPECT_EQ(bar->color, kBlack);
    EXPECT_GT(bar - fake::draws().begin(), fake::orderOf(fake::findText(kExitEntry.label)));

    // Nothing hovered yet: the bar shows 0 whatever the file holds.
    const fake::DrawCall* best = fake::findText("ハイスコア:0");
    ASSERT_NE(best, nullptr);
    EXPECT_GT(fake::orderOf(best), bar - fake::draws().begin());
    EXPECT_EQ(best->x, 20);
    EXPECT_EQ(best->y, 545);
    EXPECT_EQ(best->color, kWhite);
    EXPECT_EQ(best->font, assets->fontResult);

    // Looked up by its place, so the wording is free to change; only its width is bound, to the
    // 420 pixels from x 380 to 800.
    const fake::DrawCall* credit = fake::findTextAt(380, 545);
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->color, kWhite);
    EXPECT_EQ(credit->font, assets->fontResult);
    int creditWidth = kit::textWidth(credit->text.c_str(), static_cast<int>(credit->text.size()), assets->fontResult);
    EXPECT_LE(380 + creditWidth, 800) << "the credit line runs off the bar";
}

TEST_F(TitleTest, MouseRestingOnAnEntryLightsItQuietlyAndShowsItsBestAtOnce) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    // Placed before the title exists, so the first frame already finds the mouse on the ring entry
    // and there is no move onto it to sound.
    fake::placeMouse(400, 300);
    ScreenDriver driver(new Title);
    driver.frame();
    EXPECT_EQ(entryColour(kRingEntry), kOrange);
    EXPECT_EQ(entryColour(kBlockEntry), kBlack);
    EXPECT_EQ(buttonSounds(), 0);
    EXPECT_TRUE(barShows(12));
}

TEST_F(TitleTest, BarFollowsTheLastHoveredModeAndKeepsItOffTheModes) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    fake::placeMouse(0, 0);
    ScreenDriver driver(new Title);
    driver.frame();
    EXPECT_EQ(buttonSounds(), 0);

    fake::placeMouse(400, 370);
    driver.frame();
    EXPECT_EQ(entryColour(kBlockEntry), kOrange);
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_TRUE(barShows(345));

    // The exit entry has no best of its own: it lights and sounds, but the bar keeps the block's
    // 345.
    fake::placeMouse(400, 440);
    driver.frame();
    EXPECT_EQ(entryColour(kBlockEntry), kBlack);
    EXPECT_EQ(entryColour(kExitEntry), kOrange);
    EXPECT_EQ(buttonSounds(), 2);
    EXPECT_TRUE(barShows(345));

    // Moving off the entries puts the light out without a sound; the total stays 2.
    fake::placeMouse(700, 100);
    driver.frame();
    EXPECT_EQ(entryColour(kExitEntry), kBlack);
    EXPECT_EQ(buttonSounds(), 2);
    EXPECT_TRUE(barShows(345));

    fake::placeMouse(kRingEntry.right, kRingEntry.bottom);
    driver.frame();
    EXPECT_EQ(entryColour(kRingEntry), kOrange);
    EXPECT_EQ(buttonSounds(), 3);
    EXPECT_TRUE(barShows(12));
}

TEST_F(TitleTest, HeldLeftButtonLightsNothingAndItsReleaseClicksWhereverThePressBegan) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    fake::placeMouse(0, 0);
    ScreenDriver driver(new Title);
    driver.frame();

    // Pressed off the menu and dragged across it: while the button is down nothing counts as
    // hovered, so the bar stays at 0 too.
    fake::placeMouse(0, 0, kit::kMouseLeft);
    driver.frame();
    for (int y : {300, 370, 440}) {
        fake::placeMouse(400, y, kit::kMouseLeft);
        ASSERT_TRUE(driver.frame());
        for (const EntryBox& entry : {kRingEntry, kBlockEntry, kExitEntry}) EXPECT_EQ(entryColour(entry), kBlack);
    }
    EXPECT_EQ(buttonSounds(), 0);
    EXPECT_TRUE(barShows(0));

    // Let go on the block entry, at y 350 to 390; this one frame starts the game.
    fake::placeMouse(400, 370);
    ASSERT_TRUE(driver.frame());
    EXPECT_NE(dynamic_cast<ParentPlay*>(driver.current), nullptr);
}

struct ClickCase {
    const char* name;
    int x, y;       // where the left button goes up
    int lifeIcons;  // in the game's first frame; 0 when no game starts
    bool endsProgram;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class TitleClickTest : public TitleTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(TitleClickTest, ReleaseOnAnEntryIncludingItsRightAndBottomEdge) {
    const ClickCase& c = GetParam();
    auto driver = std::make_unique<ScreenDriver>(new Title);
    Scene* title = driver->current;
    bool running = driver->click(c.x, c.y);
    EXPECT_EQ(running, !c.endsProgram);

    if (c.lifeIcons > 0) {
        ASSERT_NE(dynamic_cast<ParentPlay*>(driver->current), nullptr);
        EXPECT_EQ(fake::sounds().back().sound, assets->sndOpening);
        EXPECT_EQ(fake::sounds().back().action, fake::SoundAction::Stop);
        EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(0, 0));
        // The draws still hold the click's last frame, so the game needs a frame of its own before
        // its icons can be counted.
        driver->frame();
        EXPECT_EQ(lifeIcons(), c.lifeIcons) << "the game runs in the wrong mode";
        return;
    }

    // The end of the program and a missed click both leave the title current; only destroying the
    // driver below makes it quit.
    EXPECT_EQ(driver->current, title);
    EXPECT_EQ(readFileBytes(kSaveFile), "") << "the file is written only when the title goes";
    driver.reset();
    EXPECT_EQ(fake::sounds().back().sound, assets->sndOpening);
    EXPECT_EQ(fake::sounds().back().action, fake::SoundAction::Stop);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(0, 0));
}

// The corners hit, since the edges belong to the entry; one pixel beyond misses: x 521 for ring, y
// 391 for block, x 359 for exit.
INSTANTIATE_TEST_SUITE_P(Entries, TitleClickTest,
                         testing::Values(ClickCase{"RingCorner", kRingEntry.right, kRingEntry.bottom, 5, false},
                                         ClickCase{"RingLeftTop", kRingEntry.left, kRingEntry.top, 5, false},
                                         ClickCase{"BlockCorner", kBlockEntry.right, kBlockEntry.bottom, 2, false},
                                         ClickCase{"ExitCorner", kExitEntry.right, kExitEntry.bottom, 0, true},
                                         ClickCase{"PastRingRight", kRingEntry.right + 1, kRingEntry.top, 0, false},
                                         ClickCase{"BelowBlock", kBlockEntry.left, kBlockEntry.bottom + 1, 0, false},
                                         ClickCase{"LeftOfExit", kExitEntry.left - 1, kExitEntry.top, 0, false}),
                         CaseName());

TEST_F(TitleTest, ModeNeverPlayedShowsZeroAfterAGameAndTheFileExists) {
    {
        ScreenDriver driver(new Title);
        driver.click(400, 300);
        ASSERT_NE(dynamic_cast<ParentPlay*>(driver.current), nullptr);
    }
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(0, 0));

    // Stands for a later start of the program in the same folder: input left from the click is
    // dropped, the save file stays.
    input = InputState{};
    fake::placeMouse(400, 370);
    ScreenDriver driver(new Title);
    driver.frame();
    EXPECT_TRUE(barShows(0));
}

// "ランキング" in the top left corner: x 20-220, y 20-60 in the fake font.
TEST_F(TitleTest, TheBoardEntryShowsWhileABoardIsSetAndOpensTheBoardOfTheModeLastPointedAt) {
    fake::resetNet();
    {
        ScreenDriver driver(new Title);
        driver.frame();
        EXPECT_EQ(fake::findText("ランキング"), nullptr);
        // A page learns of its board after the title is up.
        startSender(scoreSender, "http://127.0.0.1:8787");
        driver.frame();
        const fake::DrawCall* entry = fake::findText("ランキング");
        ASSERT_NE(entry, nullptr);
        // Copied to numbers now, because `entry` points into the draw records, which the next
        // frame clears; 10 and 20 in from the corner is well inside the label.
        const kit::Point board = {entry->x + 10, entry->y + 20};
        // One frame over the block entry makes block the mode last pointed at, which the move to
        // the corner does not change.
        fake::placeMouse(400, kBlockEntry.top + 20);
        driver.frame();
        driver.click(board.x, board.y);
        EXPECT_NE(dynamic_cast<BoardScreen*>(driver.current), nullptr);
    }
    ASSERT_EQ(fake::requests().size(), 2u);
    EXPECT_EQ(fake::requests()[0].url, "http://127.0.0.1:8787/v1/boards/block?period=all&limit=10");
    startSender(scoreSender, "");
}

}  // namespace
