#include "play/pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "play/play_state.h"
#include "play/playing.h"

namespace {

// 20 pixels a byte in the fake button font: "再開" spans x 250-330 and
// "タイトル" x 430-590, both y 350-390.
constexpr int kResumeX = 290;
constexpr int kTitleX = 500;
constexpr int kButtonY = 370;

class PauseTest : public FreshStartTest {
protected:
    // A game in the middle of ring or block mode; the test owns the state, as
    // the game's ParentPlay would.
    void startGame(GameMode mode) {
        state = std::make_unique<PlayState>();
        initPlayState(*state, mode, *assets, {0, 0});
        state->readying = false;
        state->score = 42;
        state->ringLives = 3;
        fireArrow(state->arrows[2], 30, 45, 100, 400);
        fake::placeMouse(0, 0);
        fake::clearSounds();
        driver = std::make_unique<ScreenDriver>(new Pause(state.get()));
    }

    TempWorkDir dir;
    std::unique_ptr<PlayState> state;
    std::unique_ptr<ScreenDriver> driver;  // destroyed before the state it uses
};

TEST_F(PauseTest, StopsTheMusicAndVeilsTheFrozenField) {
    startGame(GameMode::Ring);
    std::vector<fake::SoundEvent> music = fake::soundEventsOf(assets->sndGame);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].action, fake::SoundAction::Stop);

    driver->frame();
    const fake::DrawCall* field = fake::findImage(assets->imgBack.handle);
    const fake::DrawCall* veil = fake::findDraw(fake::Draw::Blend);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(field->kind, fake::Draw::Image);
    ASSERT_GE(static_cast<int>(fake::draws().size()) - fake::orderOf(veil), 3);
    EXPECT_LT(field, veil);
    EXPECT_EQ(veil[0].blend, kit::Blend::Alpha);
    EXPECT_EQ(veil[0].weight, 128);
    EXPECT_EQ(veil[1].kind, fake::Draw::Box);
    EXPECT_EQ(std::vector<int>({veil[1].x, veil[1].y, veil[1].x2, veil[1].y2}), std::vector<int>({0, 0, 800, 600}));
    EXPECT_EQ(veil[1].color, kit::color(0, 0, 0));
    EXPECT_EQ(veil[2].kind, fake::Draw::Blend);
    EXPECT_EQ(veil[2].blend, kit::Blend::Off);
    EXPECT_EQ(veil[2].weight, 0);
    EXPECT_NE(fake::findText("SCORE:0042"), nullptr);

    const fake::DrawCall* banner = fake::findText("PAUSE");
    ASSERT_NE(banner, nullptr);
    EXPECT_GT(banner, &veil[2]);
    EXPECT_EQ(banner->x, 310);
    EXPECT_EQ(banner->y, 190);
    EXPECT_EQ(banner->color, kit::color(255, 255, 255));
    EXPECT_EQ(banner->font, assets->fontBanner);
    const fake::DrawCall* resume = expectTextAt("再開", 250, 350);
    const fake::DrawCall* title = expectTextAt("タイトル", 430, 350);
    ASSERT_NE(resume, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(resume, banner);
    EXPECT_GT(title, resume);
    EXPECT_EQ(resume->color, kit::color(0, 0, 0));
}

struct ResumeCase {
    const char* name;
    GameMode mode;
    int x, y;          // the mouse in the frame of the release
    int releasedBits;  // buttons down the frame before, all up in the next
};

void PrintTo(const ResumeCase& c, std::ostream* out) { *out << c.name; }

class PauseResumeTest : public PauseTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(PauseResumeTest, ResumesOnceWithTheSameGameAndTheMusicWhereItStopped) {
    const ResumeCase& c = GetParam();
    startGame(c.mode);
    driver->frame();
    fake::placeMouse(c.x, c.y, c.releasedBits);
    ASSERT_TRUE(driver->frame());
    ASSERT_NE(dynamic_cast<Pause*>(driver->current), nullptr) << "a press alone resumes nothing";

    fake::placeMouse(c.x, c.y);
    driver->frame();
    auto* play = dynamic_cast<ScenePlay*>(driver->current);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->playState, state.get());
    if (c.mode == GameMode::Ring) {
        EXPECT_NE(dynamic_cast<PlayingRing*>(play), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<PlayingBlock*>(play), nullptr);
    }
    EXPECT_EQ(fake::playCount(assets->sndOpening), 0) << "no title screen";
    std::vector<fake::SoundEvent> music = fake::soundEventsOf(assets->sndGame);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1].action, fake::SoundAction::Play);
    EXPECT_EQ(music[1].playback, kit::Playback::Loop);
    EXPECT_FALSE(music[1].fromStart);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, PauseResumeTest,
    testing::Values(
        ResumeCase{"RightAnywhere", GameMode::Ring, 0, 0, kit::kMouseRight},
        ResumeCase{"RightOverTitle", GameMode::Ring, kTitleX, kButtonY, kit::kMouseRight},
        ResumeCase{"RightWithLeftOnTitle", GameMode::Ring, kTitleX, kButtonY, kit::kMouseRight | kit::kMouseLeft},
        ResumeCase{"LeftOnResume", GameMode::Ring, kResumeX, kButtonY, kit::kMouseLeft},
        ResumeCase{"LeftOnResumeWithRight", GameMode::Ring, kResumeX, kButtonY, kit::kMouseRight | kit::kMouseLeft},
        ResumeCase{"BlockRight", GameMode::Block, 0, 0, kit::kMouseRight},
        ResumeCase{"BlockLeftOnResume", GameMode::Block, 250 + 80, 350 + 40, kit::kMouseLeft}),
    CaseName());

// Paused in the middle of a draw: a bow whose button came up in the pause is
// let go without a shot; one held through the pause goes on drawing and
// shoots when its button comes up in the game.
TEST_F(PauseTest, ADrawEndedInThePauseShootsNothing) {
    struct Case {
        const char* name;
        int pressBits;  // the frame before the resume
        int heldBits;   // from the resume on, until all come up
        BowState bowInGame;
        int arrowsShot;
    };
    const Case cases[] = {
        {"resume button, left up", kit::kMouseLeft, 0, BowState::Idle, 0},
        {"right button, left held", kit::kMouseLeft | kit::kMouseRight, kit::kMouseLeft, BowState::Drawing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(GameMode::Ring);
        state->archer.bowState = BowState::Drawing;
        state->archer.drawStrength = 30;
        auto arrowsActive = [this] {
            return std::count_if(std::begin(state->arrows), std::end(state->arrows),
                                 [](const Arrow& arrow) { return arrow.active; });
        };
        const long arrowsBefore = arrowsActive();
        fake::placeMouse(kResumeX, kButtonY, c.pressBits);
        driver->frame();
        for (int frame = 0; frame < 3; ++frame) {
            fake::placeMouse(kResumeX, kButtonY, c.heldBits);
            driver->frame();
        }
        ASSERT_NE(dynamic_cast<PlayingRing*>(driver->current), nullptr);
        EXPECT_EQ(state->archer.bowState, c.bowInGame);
        fake::placeMouse(kResumeX, kButtonY);
        driver->frame();
        EXPECT_EQ(arrowsActive() - arrowsBefore, c.arrowsShot);
        driver.reset();
    }
}

TEST_F(PauseTest, ADrawLetGoInThePauseStartsTheNextDrawFromNothing) {
    startGame(GameMode::Ring);
    state->archer.bowState = BowState::Drawing;
    state->archer.drawStrength = 30;
    fake::placeMouse(kResumeX, kButtonY, kit::kMouseLeft);
    driver->frame();
    fake::placeMouse(kResumeX, kButtonY);
    driver->frame();
    ASSERT_NE(dynamic_cast<PlayingRing*>(driver->current), nullptr);

    const int heldFrames = 5;
    for (int frame = 0; frame < heldFrames; ++frame) {
        fake::placeMouse(kResumeX, kButtonY, kit::kMouseLeft);
        driver->frame();
    }
    // One step of strength a frame, from nothing.
    EXPECT_EQ(state->archer.drawStrength, heldFrames);
}

TEST_F(PauseTest, HeldRightButtonWaitsForItsRelease) {
    startGame(GameMode::Block);
    for (int i = 0; i < 5; ++i) {
        fake::placeMouse(0, 0, kit::kMouseRight);
        driver->frame();
        ASSERT_NE(dynamic_cast<Pause*>(driver->current), nullptr) << "frame " << i;
    }
    fake::placeMouse(0, 0);
    driver->frame();
    EXPECT_NE(dynamic_cast<PlayingBlock*>(driver->current), nullptr);
}

TEST_F(PauseTest, TitleEntryAbandonsTheGameForTheTitleScreen) {
    startGame(GameMode::Ring);
    driver->click(kTitleX, kButtonY);
    EXPECT_NE(dynamic_cast<Title*>(driver->current), nullptr);
    EXPECT_EQ(fake::playCount(assets->sndOpening), 1);
}

TEST_F(PauseTest, GameStateIsUntouchedWhilePaused) {
    startGame(GameMode::Block);
    std::vector<unsigned char> before(sizeof(PlayState));
    std::memcpy(before.data(), state.get(), sizeof(PlayState));

    struct Step {
        int x, y, buttons;
    };
    const Step steps[] = {{kResumeX, kButtonY, 0},
                          {kTitleX, kButtonY, 0},
                          {100, 100, kit::kMouseLeft},
                          {100, 100, 0},
                          {0, 0, kit::kMouseRight}};
    for (const Step& step : steps) {
        fake::placeMouse(step.x, step.y, step.buttons);
        driver->frame();
        ASSERT_NE(dynamic_cast<Pause*>(driver->current), nullptr);
    }
    fake::placeMouse(0, 0);
    driver->frame();
    ASSERT_NE(dynamic_cast<PlayingBlock*>(driver->current), nullptr);
    EXPECT_EQ(std::memcmp(before.data(), state.get(), sizeof(PlayState)), 0);
}

}  // namespace

namespace {

constexpr int kCountdownFrames = 121;

// Esc pauses as the right button does, and in the countdown as well; Esc on
// the pause screen goes on with the game.
TEST(EscTest, PausesTheGameAndGoesOnWithIt) {
    struct Case {
        const char* what;
        GameMode mode;
        int framesBeforeEsc;
        bool inCountdown;
    };
    const Case cases[] = {
        {"ring play", GameMode::Ring, kCountdownFrames + 10, false},
        {"block play", GameMode::Block, kCountdownFrames + 10, false},
        {"the countdown", GameMode::Block, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startFresh();
        TempWorkDir dir;
        fake::setMouse(10, 300);
        ScreenDriver driver(new ParentPlay(c.mode, {10, 300}));
        driver.frames(c.framesBeforeEsc);
        fake::clearSounds();
        auto gameMusic = [] { return fake::soundEventsOf(assets->sndGame); };

        fake::setKey(kit::kKeyEscape, true);
        driver.frames(30);  // held: pauses once, resumes nothing
        ASSERT_NE(fake::findText("PAUSE"), nullptr);
        fake::setKey(kit::kKeyEscape, false);
        driver.frames(200);
        ASSERT_NE(fake::findText("PAUSE"), nullptr);
        if (c.inCountdown) {
            EXPECT_EQ(fake::playCount(assets->sndGame), 0) << "no music until play begins";
        } else {
            ASSERT_EQ(gameMusic().size(), 1u);
            EXPECT_EQ(gameMusic()[0].action, fake::SoundAction::Stop);
        }

        fake::setKey(kit::kKeyEscape, true);
        driver.frame();
        fake::setKey(kit::kKeyEscape, false);
        driver.frame();
        EXPECT_EQ(fake::findText("PAUSE"), nullptr);
        if (c.inCountdown) {
            EXPECT_NE(fake::findText("READY?"), nullptr) << "the countdown begins again";
            EXPECT_EQ(fake::playCount(assets->sndGame), 0);
            driver.frames(kCountdownFrames);
            EXPECT_EQ(fake::findText("READY?"), nullptr);
            ASSERT_EQ(fake::playCount(assets->sndGame), 1);
            EXPECT_TRUE(gameMusic().back().fromStart);
        } else {
            ASSERT_EQ(gameMusic().size(), 2u);
            EXPECT_EQ(gameMusic()[1].action, fake::SoundAction::Play);
            EXPECT_FALSE(gameMusic()[1].fromStart) << "the music goes on where it stopped";
        }
    }
}

}  // namespace
