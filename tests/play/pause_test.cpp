#include "play/pause.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "rules/play_state.h"

namespace {

// 20 pixels a byte in the fake button font: "再開" spans x 250-330 and
// "タイトル" x 430-590, both y 350-390.
constexpr int kResumeX = 290;
constexpr int kTitleX = 500;
constexpr int kButtonY = 370;

constexpr int kReadyShownFrames = 121;

class PauseTest : public FreshStartTest {
protected:
    // A game in the middle of ring or block mode on the pause screen alone;
    // the test owns the state, as the game's ParentPlay would.
    void startGame(GameMode mode) {
        state = std::make_unique<PlayState>();
        initPlayState(*state, mode, {0, 0}, 0);
        state->readying = false;
        state->score = 42;
        state->ringLives = 3;
        fireArrow(state->arrows[2], 30, 45, 100, 400);
        fake::placeMouse(0, 0);
        fake::clearSounds();
        driver = std::make_unique<ScreenDriver>(new Pause(state.get()));
    }

    // What came of the pause screen's last frame.
    PlayStep lastStep() const { return static_cast<const ScenePlay*>(driver->current)->step; }

    // A new game of the mode through its ParentPlay, in its first frame of
    // play with the mouse at (x, y) and no button down.
    void playGame(GameMode mode, int x, int y) {
        fake::placeMouse(x, y);
        driver = std::make_unique<ScreenDriver>(new ParentPlay(mode, {x, y}));
        driver->frames(kReadyShownFrames + 1);
    }

    // The right button pressed and let go with `held` kept down: the pause
    // screen shows from the next frame.
    void pauseWithRight(int x, int y, int held = 0) {
        fake::placeMouse(x, y, held | kit::kMouseRight);
        driver->frame();
        fake::placeMouse(x, y, held);
        driver->frame();
    }

    TempWorkDir dir;
    std::unique_ptr<PlayState> state;
    std::unique_ptr<ScreenDriver> driver;  // destroyed before the state it uses
};

TEST_F(PauseTest, StopsTheMusicAndVeilsTheFrozenField) {
    playGame(GameMode::Ring, kAimStraightAhead.x, kAimStraightAhead.y);
    fake::clearSounds();
    pauseWithRight(kAimStraightAhead.x, kAimStraightAhead.y);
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
    EXPECT_NE(fake::findText("SCORE:0000"), nullptr);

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

// The pause keeps its picture while it looks the same: an entry lit and put
// out again shows as it is now, once, over the field alone.
TEST_F(PauseTest, AnEntryShowsLitOnlyWhileThePointerIsOnIt) {
    startGame(GameMode::Block);
    const kit::Color lit = kit::color(255, 122, 0);
    const kit::Color unlit = kit::color(0, 0, 0);
    struct Frame {
        int x;
        kit::Color resume;
    };
    for (const Frame& frame : {Frame{0, unlit}, Frame{kResumeX, lit}, Frame{kResumeX, lit}, Frame{0, unlit},
                               Frame{0, unlit}, Frame{kResumeX, lit}}) {
        fake::placeMouse(frame.x, kButtonY);
        driver->frame();
        ASSERT_EQ(fake::countText("再開"), 1) << "pointer at x " << frame.x;
        EXPECT_EQ(fake::findText("再開")->color, frame.resume) << "pointer at x " << frame.x;
        EXPECT_EQ(fake::countText("PAUSE"), 1);
        EXPECT_EQ(fake::countText("SCORE:0042"), 1) << "the field lies under the entries once";
    }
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
    playGame(c.mode, 0, 0);
    Scene* game = driver->current;
    fake::clearSounds();
    pauseWithRight(0, 0);
    driver->frame();
    fake::placeMouse(c.x, c.y, c.releasedBits);
    ASSERT_TRUE(driver->frame());
    ASSERT_NE(fake::findText("PAUSE"), nullptr) << "a press alone resumes nothing";

    fake::placeMouse(c.x, c.y);
    driver->frame();
    driver->frame();
    EXPECT_EQ(driver->current, game);
    EXPECT_EQ(fake::findText("PAUSE"), nullptr);
    EXPECT_EQ(fake::findText("READY?"), nullptr) << "the same game goes on in play";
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
        playGame(GameMode::Ring, kResumeX, kButtonY);
        const std::pair<int, int> rest = handDrawnAt();
        // Thirty frames of a draw, held into the pause.
        fake::placeMouse(kResumeX, kButtonY, kit::kMouseLeft);
        driver->frames(30);
        pauseWithRight(kResumeX, kButtonY, kit::kMouseLeft);
        fake::clearSounds();
        fake::placeMouse(kResumeX, kButtonY, c.pressBits);
        driver->frame();
        for (int frame = 0; frame < 3; ++frame) {
            fake::placeMouse(kResumeX, kButtonY, c.heldBits);
            driver->frame();
        }
        ASSERT_EQ(fake::findText("PAUSE"), nullptr);
        EXPECT_EQ(handDrawnAt() == rest, c.bowInGame == BowState::Idle) << "the hand back at rest: the bow idle";
        fake::placeMouse(kResumeX, kButtonY);
        driver->frame();
        EXPECT_EQ(fake::playCount(assets->sndShot), c.arrowsShot);
        driver.reset();
    }
}

TEST_F(PauseTest, ADrawLetGoInThePauseStartsTheNextDrawFromNothing) {
    playGame(GameMode::Ring, kResumeX, kButtonY);
    const int heldFrames = 5;
    fake::placeMouse(kResumeX, kButtonY, kit::kMouseLeft);
    driver->frames(heldFrames);
    const std::pair<int, int> firstDraw = handDrawnAt();
    driver->frames(30 - heldFrames);
    pauseWithRight(kResumeX, kButtonY, kit::kMouseLeft);
    fake::placeMouse(kResumeX, kButtonY, kit::kMouseLeft);
    driver->frame();
    fake::placeMouse(kResumeX, kButtonY);
    driver->frame();

    for (int frame = 0; frame < heldFrames; ++frame) {
        fake::placeMouse(kResumeX, kButtonY, kit::kMouseLeft);
        driver->frame();
    }
    ASSERT_EQ(fake::findText("PAUSE"), nullptr);
    // One step of strength a frame, from nothing: the hand where the first draw had it.
    EXPECT_EQ(handDrawnAt(), firstDraw);
}

TEST_F(PauseTest, HeldRightButtonWaitsForItsRelease) {
    startGame(GameMode::Block);
    for (int i = 0; i < 5; ++i) {
        fake::placeMouse(0, 0, kit::kMouseRight);
        driver->frame();
        ASSERT_EQ(lastStep(), PlayStep::Stands) << "frame " << i;
    }
    fake::placeMouse(0, 0);
    driver->frame();
    EXPECT_EQ(lastStep(), PlayStep::Resumes);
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
        ASSERT_EQ(lastStep(), PlayStep::Stands);
    }
    fake::placeMouse(0, 0);
    driver->frame();
    ASSERT_EQ(lastStep(), PlayStep::Resumes);
    EXPECT_EQ(std::memcmp(before.data(), state.get(), sizeof(PlayState)), 0);
}

}  // namespace

namespace {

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
        {"ring play", GameMode::Ring, kReadyShownFrames + 10, false},
        {"block play", GameMode::Block, kReadyShownFrames + 10, false},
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
            driver.frames(kReadyShownFrames);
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
