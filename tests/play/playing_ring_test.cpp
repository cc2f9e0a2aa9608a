#include "play/playing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/by_hand.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "rules/play_state.h"

namespace {

// A level arrow from fireArrow at strength 21 flies 9 pixels a frame.
constexpr int kStrengthForSpeed9 = 21;
constexpr int kSpeed9 = 9;

// Ring mode after the countdown, one real frame at a time, over a game state
// the test can look into.
class PlayingRingTest : public ::testing::Test {
protected:
    void SetUp() override { startGame(); }

    // A fresh game. Unscripted random draws are 0, so the ring stands at
    // (300, 180), upright, and jumps back there after each pass.
    void startGame() {
        driver.reset();
        startFresh();
        fake::setMouse(kAimStraightAhead.x, kAimStraightAhead.y);
        initPlayState(state, GameMode::Ring, kAimStraightAhead, 0);
        state.readying = false;
        driver = std::make_unique<ScreenDriver>(new Playing(&state));
    }

    void placeRingAt(int x, int y, int tilt) {
        state.ring.x = x;
        state.ring.y = y;
        state.ring.tilt = tilt;
        placeRimEnds(state.ring);
    }

    Arrow& freeArrow() {
        for (Arrow& arrow : state.arrows) {
            if (!arrow.active) return arrow;
        }
        ADD_FAILURE() << "every arrow slot is in flight";
        return state.arrows[0];
    }

    // A level arrow whose next frame of flight brings its tail onto the ring's
    // centre; its head is then 48 pixels ahead, clear of both rim ends.
    void sendThroughCentre() {
        fireArrow(freeArrow(), kStrengthForSpeed9, 0, state.ring.x + kArrowHitRadius - kSpeed9, state.ring.y);
    }

    // A level arrow whose next frame takes its tail past the right edge.
    void sendOffTheRightEdge() { fireArrow(freeArrow(), kStrengthForSpeed9, 0, 795, 100); }

    void frame() { driver->frame(); }

    void loseLives(int count) {
        for (int i = 0; i < count; ++i) {
            sendOffTheRightEdge();
            frame();
        }
    }

    // Passes one after another, each arrow given time to fly on.
    void pass(int count) {
        for (int i = 0; i < count; ++i) {
            sendThroughCentre();
            frame();
            driver->frames(6);
        }
    }

    // What came of the last frame's rules.
    PlayStep lastStep() const { return static_cast<const ScenePlay*>(driver->current)->step; }

    std::vector<int> soundsPlayed() const {
        std::vector<int> played;
        for (const fake::SoundEvent& event : fake::sounds()) {
            if (event.action == fake::SoundAction::Play) played.push_back(event.sound);
        }
        return played;
    }

    TempWorkDir workDir;  // the result screen keeps the best scores here
    PlayState state{};
    std::unique_ptr<ScreenDriver> driver;
};

TEST_F(PlayingRingTest, ArrowStrikingARimEndBouncesTumblesNeverPassesAndCostsALife) {
    placeRingAt(500, 300, 90);  // rim ends at (500, 266) and (500, 334)
    Arrow& arrow = state.arrows[0];
    // Its hit point reaches (500, 266) in the next frame.
    fireArrow(arrow, kStrengthForSpeed9, 0, 447, 266);

    frame();
    EXPECT_EQ(fake::playCount(assets->sndHit1), 1);
    EXPECT_EQ(arrow.velX, -4.5f);
    EXPECT_FLOAT_EQ(arrow.velY, -fallOneFrame(0.0f) * 0.5f);
    EXPECT_FALSE(arrow.aligned);
    EXPECT_FALSE(arrow.canPass);

    // Put the ring's centre right where the tail will be next frame.
    Arrow planned = arrow;
    moveArrow(planned);
    const IntPoint tail = tailHitPoint(planned);
    placeRingAt(tail.x, tail.y, 90);
    const int angle = arrow.angle;

    frame();
    EXPECT_EQ(arrow.angle, angle + 4);
    EXPECT_EQ(fake::playCount(assets->sndRing), 0);
    EXPECT_EQ(state.ring.passCount, 0);
    EXPECT_EQ(state.score, 0);

    for (int i = 0; i < 300 && arrow.active; ++i) frame();
    EXPECT_FALSE(arrow.active);
    EXPECT_EQ(state.ringLives, kRingLives - 1);
    EXPECT_EQ(fake::playCount(assets->sndHit1), 1);
    EXPECT_EQ(lastStep(), PlayStep::Goes);
}

TEST_F(PlayingRingTest, ArrowThatPassedStillBouncesButCostsNothingWhenItLeaves) {
    placeRingAt(400, 300, 90);
    sendThroughCentre();
    Arrow& arrow = state.arrows[0];
    // After the pass the ring jumps upright onto the arrow's path: its upper
    // rim end lies where the arrow's hit point will be four frames on.
    Arrow planned = arrow;
    for (int i = 0; i < 4; ++i) moveArrow(planned);
    const IntPoint head = headHitPoint(planned);
    fake::scriptRandom({head.x - 300, head.y + 34 - 180, 0});

    frame();
    EXPECT_TRUE(arrow.passed);
    EXPECT_EQ(state.score, 1);
    EXPECT_EQ(state.ring.x, head.x);
    EXPECT_EQ(state.ring.rimY1, head.y);

    driver->frames(3);
    EXPECT_EQ(fake::playCount(assets->sndHit1), 1);
    EXPECT_LT(arrow.velX, 0.0f);

    for (int i = 0; i < 300 && arrow.active; ++i) frame();
    EXPECT_FALSE(arrow.active);
    EXPECT_EQ(state.ringLives, kRingLives);
    EXPECT_EQ(state.score, 1);
}

TEST_F(PlayingRingTest, RimEndStruckInTheFrameTheTailReachesTheAxisBouncesWithoutScoring) {
    placeRingAt(500, 300, 0);  // level: rim ends at (466, 300) and (534, 300)
    // Next frame its hit point is on (534, 300) and its tail's test point on
    // (486, 300), two pixels from the sample at (484, 300).
    fireArrow(state.arrows[0], kStrengthForSpeed9, 0, 481, 300);

    frame();

    EXPECT_EQ(fake::playCount(assets->sndHit1), 1);
    EXPECT_EQ(fake::playCount(assets->sndRing), 0);
    EXPECT_EQ(state.ring.passCount, 0);
    EXPECT_EQ(state.score, 0);
    EXPECT_FALSE(state.arrows[0].passed);
}

TEST_F(PlayingRingTest, FifthPassOfLevelOneWithThreeLivesScoresFourAndLevelsUp) {
    pass(4);
    loseLives(2);
    ASSERT_EQ(state.score, 4);
    ASSERT_EQ(state.ringLives, 3);
    fake::clearSounds();

    sendThroughCentre();
    frame();

    EXPECT_EQ(state.score, 4 + 1 + 1 * 3);
    EXPECT_EQ(state.ringLives, kRingLives);
    EXPECT_EQ(soundsPlayed(), (std::vector<int>{assets->sndRing, assets->sndLvup}));
    EXPECT_NE(fake::findText("Lv-2 0/5"), nullptr);
    EXPECT_EQ(state.ring.tilt, 75);  // placed for level 2 with a lean of 0
    EXPECT_EQ(lastStep(), PlayStep::Goes);
}

TEST_F(PlayingRingTest, LevelTextReadsLv5After24PassesAndLvMaxAfter25) {
    pass(23);
    sendThroughCentre();
    frame();
    EXPECT_NE(fake::findText("Lv-5 4/5"), nullptr);

    sendThroughCentre();
    frame();
    EXPECT_NE(fake::findText("Lv-MAX 0/5"), nullptr);
    EXPECT_EQ(state.ring.tilt, 15);
}

TEST_F(PlayingRingTest, ThirtiethPassClearsTheGameInThatFrame) {
    pass(29);
    loseLives(1);
    const Ring before = state.ring;
    const int score = state.score;
    fake::clearSounds();
    fake::randomMaxes().clear();

    sendThroughCentre();
    frame();

    EXPECT_TRUE(state.cleared);
    EXPECT_EQ(state.score, score + 6 + 6 * 4);
    EXPECT_EQ(fake::playCount(assets->sndRing), 1);
    EXPECT_EQ(fake::playCount(assets->sndLvup), 0);
    EXPECT_EQ(state.ring.x, before.x);
    EXPECT_EQ(state.ring.y, before.y);
    EXPECT_EQ(state.ring.tilt, before.tilt);
    EXPECT_TRUE(fake::randomMaxes().empty());
    EXPECT_EQ(lastStep(), PlayStep::Ends);
}

TEST_F(PlayingRingTest, FurtherPassInTheFrameOfTheClearScoresSixAndMovesNothing) {
    pass(29);
    const Ring before = state.ring;
    const int score = state.score;
    fake::clearSounds();
    fake::randomMaxes().clear();

    sendThroughCentre();
    sendThroughCentre();
    frame();

    EXPECT_EQ(state.score, score + (6 + 6 * 5) + 6);
    EXPECT_EQ(state.ring.passCount, 30);
    EXPECT_EQ(fake::playCount(assets->sndRing), 2);
    EXPECT_EQ(fake::playCount(assets->sndLvup), 0);
    EXPECT_EQ(state.ring.x, before.x);
    EXPECT_EQ(state.ring.y, before.y);
    EXPECT_EQ(state.ring.tilt, before.tilt);
    EXPECT_TRUE(fake::randomMaxes().empty());
}

// Earlier arrows of the frame take the last life (or more); a later one
// completes the level: no bonus, the lives come back and play goes on.
TEST_F(PlayingRingTest, LevelCompletedInTheFrameTheLastLifeIsLostRefillsTheLives) {
    for (int lostThisFrame : {1, 2}) {
        SCOPED_TRACE(std::to_string(lostThisFrame) + " lost in the frame");
        startGame();
        pass(4);
        loseLives(kRingLives - 1);
        const int score = state.score;

        for (int i = 0; i < lostThisFrame; ++i) sendOffTheRightEdge();
        sendThroughCentre();
        frame();

        EXPECT_EQ(state.score, score + 1);
        EXPECT_EQ(state.ringLives, kRingLives);
        EXPECT_EQ(state.ring.passCount, 5);
        EXPECT_EQ(lastStep(), PlayStep::Goes);
    }
}

TEST_F(PlayingRingTest, RightButtonReleasePausesUnlessTheGameEndsInThatFrame) {
    for (bool lastLifeGoes : {false, true}) {
        SCOPED_TRACE(lastLifeGoes ? "the last life goes" : "play goes on");
        startGame();
        loseLives(kRingLives - 1);
        fake::setButtons(kit::kMouseRight);
        frame();

        if (lastLifeGoes) sendOffTheRightEdge();
        fake::setButtons(0);
        frame();

        EXPECT_EQ(lastStep(), lastLifeGoes ? PlayStep::Ends : PlayStep::Pauses);
    }
}

// A player who looks where the ring stands, picks an aim and a draw by
// trying shots in their head with the game's own flight, and then shoots
// with the mouse through the real frames: thirty arrows, thirty passes.
class RingPlayer {
public:
    explicit RingPlayer(PlayState& playState) : state(playState) {}

    struct Shot {
        int mouseX;
        int mouseY;
        int holdFrames;
    };

    bool planShot(Shot& shot) const {
        const Archer& archer = state.archer;
        for (int hold = kMaxDrawStrength; hold >= 3; --hold) {
            for (int degrees = -40; degrees <= 85; ++degrees) {
                const IntPoint mouse = pointAt(archer.handX, archer.handY, 400, degrees);
                if (wouldPass(mouse.x, mouse.y, hold)) {
                    shot = {mouse.x, mouse.y, hold};
                    return true;
                }
            }
        }
        return false;
    }

private:
    // Clear of both rim ends all the way until the tail crosses the centre,
    // with a few pixels to spare on each side.
    bool wouldPass(int mouseX, int mouseY, int hold) const {
        fake::setMouse(mouseX, mouseY);
        Archer archer = state.archer;
        stepArcher(archer, {mouseX, mouseY});  // the frame that takes up the new aim
        archer.bowState = BowState::Drawing;
        for (int i = 0; i < hold; ++i) stepArcher(archer, {mouseX, mouseY});
        Arrow arrow = state.arrows[0];
        fireArrow(arrow, archer.drawStrength, archer.aim, archer.handX, archer.handY);
        const Ring& ring = state.ring;
        for (int frame = 0; frame < 300 && arrow.active; ++frame) {
            moveArrow(arrow);
            const IntPoint head = headHitPoint(arrow);
            if (distanceBetween(head.x, head.y, ring.rimX1, ring.rimY1) < 14 ||
                distanceBetween(head.x, head.y, ring.rimX2, ring.rimY2) < 14) {
                return false;
            }
            const IntPoint tail = tailHitPoint(arrow);
            if (distanceBetween(tail.x, tail.y, ring.x, ring.y) < 8) return true;
        }
        return false;
    }

    PlayState& state;
};

TEST_F(PlayingRingTest, PlayerWhoNeverMissesClearsTheGameWith210) {
    // Where the ring stands this game: x, y and lean drawn in turn.
    fake::scriptRandom({223, 218, 12, 237, 193, 2,  205, 123, 7,  225, 31, 15, 0,   0,  0,  304, 148, 6,
                        217, 33,  12, 118, 74,  4,  121, 100, 6,  304, 50, 2,  332, 19, 11, 336, 195, 3,
                        257, 147, 9,  284, 186, 9,  221, 202, 10, 257, 54, 0,  222, 19, 4,  207, 88,  0,
                        273, 209, 11, 29,  151, 14, 259, 205, 12, 314, 88, 11, 339, 83, 3,  78,  46,  3,
                        331, 176, 5,  350, 220, 15, 107, 180, 5,  212, 78, 1,  40,  10, 3,  162, 185, 12});
    initPlayState(state, GameMode::Ring, kAimStraightAhead, 0);
    state.readying = false;
    RingPlayer player(state);

    int shots = 0;
    while (lastStep() != PlayStep::Ends && shots < 40) {
        while (state.archer.bowState != BowState::Idle) frame();
        RingPlayer::Shot shot{};
        ASSERT_TRUE(player.planShot(shot)) << "no shot found for the ring at (" << state.ring.x << ", " << state.ring.y
                                           << ") tilt " << state.ring.tilt;
        fake::setMouse(shot.mouseX, shot.mouseY);
        frame();
        fake::setButtons(kit::kMouseLeft);
        driver->frames(shot.holdFrames);
        fake::setButtons(0);
        ++shots;
        const int passes = state.ring.passCount;
        for (int i = 0; i < 300 && lastStep() != PlayStep::Ends && state.ring.passCount == passes; ++i) frame();
        ASSERT_EQ(state.ring.passCount, passes + 1) << "shot " << shots << " missed";
        ASSERT_EQ(state.ringLives, kRingLives);
    }

    EXPECT_EQ(shots, 30);
    EXPECT_EQ(fake::playCount(assets->sndShot), 30);
    EXPECT_TRUE(state.cleared);
    EXPECT_EQ(state.score, 210);
    EXPECT_EQ(lastStep(), PlayStep::Ends);
}

}  // namespace
