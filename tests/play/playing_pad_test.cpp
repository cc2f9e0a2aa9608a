// A game played with a pad. The pad reaches the game as the mouse does, one
// point and two buttons; what the game adds for it is the pause when a pad
// is unplugged, and the archer's hand as the point its right stick aims from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "play/playing.h"
#include "rules/arrows.h"
#include "rules/play_state.h"
#include "rules/ring.h"

namespace {

constexpr int kFullPush = 32767;
constexpr int kReadyShownFrames = 121;

// 20 pixels a byte in the fake button font: "再開" spans x 250-330, y 350-390.
constexpr int kResumeX = 290;
constexpr int kResumeY = 370;

kit::aim::PadSticks rightStick(int x, int y) {
    kit::aim::PadSticks sticks;
    sticks.rightX = x;
    sticks.rightY = y;
    return sticks;
}

kit::aim::PadSticks leftStick(int x, int y) {
    kit::aim::PadSticks sticks;
    sticks.leftX = x;
    sticks.leftY = y;
    return sticks;
}

// Ring mode after the countdown, with the archer's hand as the right stick's
// centre as a game gives it; the mouse stays put at (700, 489), aim 0.
class PlayingPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadFakeAssets();
        input = InputState{};
        fake::setMouse(700, 489);
        initPlayState(state, GameMode::Ring, {700, 489}, 0);
        state.readying = false;
        kit::setAimCentre({state.archer.restHandX, state.archer.restHandY});
        driver = std::make_unique<ScreenDriver>(new Playing(&state));
        driver->frame();
    }

    int arrowsInFlight() const {
        int count = 0;
        for (const Arrow& arrow : state.arrows) count += arrow.active ? 1 : 0;
        return count;
    }

    // The pad's A held for `frames` frames, then let go.
    void drawAndLoose(int frames) {
        fake::setPadButtons(kit::kMouseLeft);
        driver->frames(frames);
        fake::setPadButtons(0);
        driver->frame();
    }

    TempWorkDir dir;
    PlayState state{};
    std::unique_ptr<ScreenDriver> driver;
};

TEST_F(PlayingPadTest, ARingIsShotWithThePad) {
    // The right stick points a little above the level; the left stick takes
    // it up a few pixels more.
    fake::setPadSticks(rightStick(kFullPush, -3000));
    driver->frame();
    fake::setPadSticks(leftStick(0, -12000));
    driver->frames(3);
    fake::setPadSticks({});
    driver->frame();
    const int aim = state.archer.aim;
    EXPECT_GT(aim, 1);
    EXPECT_LT(aim, 20);

    drawAndLoose(30);
    ASSERT_EQ(fake::playCount(assets->sndShot), 1);
    ASSERT_EQ(arrowsInFlight(), 1);
    const Arrow* shot = nullptr;
    for (const Arrow& arrow : state.arrows)
        if (arrow.active) shot = &arrow;
    EXPECT_EQ(shot->angle, aim);

    // The ring stands where the arrow's tail will be 20 frames on.
    Arrow ahead = *shot;
    for (int frame = 0; frame < 20; ++frame) moveArrow(ahead);
    state.ring.x = static_cast<int>(ahead.tailX);
    state.ring.y = static_cast<int>(ahead.tailY);
    state.ring.tilt = 0;
    placeRimEnds(state.ring);
    for (int frame = 0; frame < 40 && state.ring.passCount == 0; ++frame) driver->frame();
    EXPECT_EQ(state.ring.passCount, 1);
    EXPECT_GT(state.score, 0);
}

// The pad goes while its A draws the bow: the game stops at once and the
// draw is let go without a shot, as the pause does. The mouse, or Start on a
// pad plugged in again, goes on.
TEST_F(PlayingPadTest, AnUnpluggedPadPausesTheGameAndItsDrawLoosesNothing) {
    struct Case {
        const char* name;
        void (*goOn)(ScreenDriver& screens);
    };
    const Case cases[] = {
        {"a click on the resume button", [](ScreenDriver& screens) { screens.click(kResumeX, kResumeY); }},
        {"Start on a pad",
         [](ScreenDriver& screens) {
             fake::setKey(kit::kKeyEscape, true);
             screens.frame();
             fake::setKey(kit::kKeyEscape, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        driver = std::make_unique<ScreenDriver>(new ParentPlay(GameMode::Ring, {700, 489}));
        driver->frames(kReadyShownFrames + 1);
        const std::pair<int, int> rest = handDrawnAt();
        fake::setPadButtons(kit::kMouseLeft);
        driver->frames(12);
        ASSERT_NE(handDrawnAt(), rest) << "the bow is drawn";

        fake::unplugPad();
        driver->frame();
        driver->frame();
        EXPECT_NE(fake::findText("PAUSE"), nullptr);
        driver->frames(30);
        EXPECT_NE(fake::findText("PAUSE"), nullptr);

        c.goOn(*driver);
        fake::setMouse(700, 489);
        driver->frames(30);
        ASSERT_EQ(fake::findText("PAUSE"), nullptr);
        EXPECT_EQ(fake::playCount(assets->sndShot), 0);
        EXPECT_EQ(fake::drawsOf(fake::Draw::ImageTurnedAbout, assets->imgArrow.handle).size(), 1u)
            << "only the arrow on the string";
        EXPECT_EQ(handDrawnAt(), rest) << "the bow at rest";
    }
}

TEST_F(PlayingPadTest, APadUnpluggedDuringTheCountdownPausesIt) {
    driver = std::make_unique<ScreenDriver>(new ParentPlay(GameMode::Ring, {700, 489}));
    driver->frames(10);
    EXPECT_EQ(fake::findText("PAUSE"), nullptr);
    fake::unplugPad();
    driver->frames(2);
    EXPECT_NE(fake::findText("PAUSE"), nullptr);
}

TEST_F(PlayingPadTest, AGameTurnsThePadsRightStickAboutTheArchersHand) {
    kit::setAimCentre({0, 0});
    ParentPlay game(GameMode::Block, {700, 489});
    EXPECT_EQ(fake::aimCentre().x, 85);
    EXPECT_EQ(fake::aimCentre().y, 488);
}

// The last one moved of the mouse and the pad aims the bow, and takes the
// aim on from where the other left it.
TEST_F(PlayingPadTest, TheMouseAndThePadTakeTheAimOnWithoutAJump) {
    ASSERT_EQ(state.archer.aim, 0);
    fake::setPadSticks(leftStick(0, -kFullPush));
    driver->frames(10);
    fake::setPadSticks({});
    driver->frame();
    const int padAim = state.archer.aim;
    EXPECT_GT(padAim, 8);

    // A nudge of the mouse: the bow stays where the pad left it.
    fake::setMouse(702, 489);
    driver->frame();
    EXPECT_LE(std::abs(state.archer.aim - padAim), 1);
    // The mouse swept on up and back down to its first place: the aim has
    // met the pointer and follows it as ever.
    int lastAim = state.archer.aim;
    for (int y = 489; y >= 189; y -= 10) {
        fake::setMouse(702, y);
        driver->frame();
        EXPECT_LE(std::abs(state.archer.aim - lastAim), 3) << "at y " << y;
        lastAim = state.archer.aim;
    }
    for (int y = 189; y <= 489; y += 10) {
        fake::setMouse(702, y);
        driver->frame();
    }
    EXPECT_EQ(state.archer.aim, 0);

    // And the pad takes it on again from there.
    fake::setPadSticks(leftStick(0, -kFullPush));
    driver->frame();
    EXPECT_LE(state.archer.aim, 2);
    fake::setPadSticks({});
}

// A player with a pad alone, from the title to the result and back: the left
// stick to the mode's entry, A on it; in ring mode every arrow into the
// ground, in block mode no arrow at all; then A on "タイトル".
TEST(PadStory, AWholeGameOfEachModeIsPlayedWithThePad) {
    struct Case {
        GameMode mode;
        int downFrames;  // of a full push, from the top of the picture to the mode's entry
    };
    for (const Case& c : {Case{GameMode::Ring, 22}, Case{GameMode::Block, 27}}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode));
        TempWorkDir dir;
        loadFakeAssets();
        input = InputState{};
        ScreenDriver driver(new Title);
        auto push = [&driver](int x, int y, int frames) {
            fake::setPadSticks(leftStick(x, y));
            driver.frames(frames);
            fake::setPadSticks({});
        };
        auto pressA = [&driver] {
            fake::setPadButtons(kit::kMouseLeft);
            driver.frame();
            fake::setPadButtons(0);
            driver.frame();
        };

        push(kFullPush, 0, 30);
        push(0, kFullPush, c.downFrames);
        pressA();
        ASSERT_NE(dynamic_cast<ParentPlay*>(driver.current), nullptr);

        // Down at the ground before the archer's feet, then shots until the
        // result, after the jingle's banner.
        push(0, kFullPush, 30);
        for (int frame = 0; frame < 20000 && fake::findText("リトライ") == nullptr; ++frame) {
            if (c.mode == GameMode::Ring && frame % 40 == 0) {
                pressA();
            } else {
                driver.frame();
            }
        }
        ASSERT_NE(fake::findText("リトライ"), nullptr);

        // Up and right onto "タイトル" (x 430-590, y 400-440).
        push(0, -kFullPush, 13);
        push(kFullPush, 0, 5);
        pressA();
        EXPECT_NE(dynamic_cast<Title*>(driver.current), nullptr);
        fake::clearDraws();
    }
}

}  // namespace
