/*
 * Checks how arrows are launched, fly, leave the field, cost a life and take up slots. One group
 * of tests fires or builds a single arrow and looks at its fields directly, in places against a
 * flight worked out by hand and compared float for float. The two slot tests at the end run a
 * small scene through a screen driver instead, with a fake mouse and buttons, so that shots come
 * from frames of drawing and letting go.
 */
#include "rules/arrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "fake/by_hand.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "rules/archer.h"
#include "rules/play_state.h"
#include "rules/ring.h"

namespace {

// Radians per degree, kept as a float so that the products worked out by hand round in single
// precision; the exact comparisons below depend on it.
constexpr float kDegree = 0.017453292f;

// The bow and the arrows as a play mode runs them each frame: shoot, step the
// archer, move every arrow in flight. With `flying` off the arrows hang where
// they were loosed, so that every slot can be filled.
class ArrowStage : public Scene {
public:
    explicit ArrowStage(bool arrowsFly) : flying(arrowsFly) {
        resetArcher(archer, kit::mousePosition());
        resetArrows(arrows);
    }
    Scene* update() override {
        // The shot comes before the archer's step, so a release is judged on the archer as the
        // last frame left him. Arrows move last, so a new one already flies in the frame it is
        // loosed.
        shootIfLoosed(archer, arrows, playInputOf(input), cues);
        stepArcher(archer, input.current.mouse);
        for (Arrow& arrow : arrows) {
            if (flying && arrow.active) moveArrow(arrow);
        }
        return next;
    }
    bool flying;
    Archer archer{};
    Arrow arrows[kArrowSlots]{};
    // update never empties this, so a test that wants the cues of one frame sets the count to zero
    // first.
    SoundCues cues{};  // every cue of the story
};

class ArrowsTest : public FreshStartTest {
protected:
    // The mouse is placed before any stage exists, because a stage resets its archer from the
    // mouse position when it is built.
    void SetUp() override {
        FreshStartTest::SetUp();
        startFramePacer();
        fake::setMouse(kAimStraightAhead.x, kAimStraightAhead.y);
        resetArrows(slots);
    }

    // Draws for `holdFrames`, lets go, and waits out the cooldown, so that
    // the next press starts a new draw.
    static void shoot(ScreenDriver& driver, int holdFrames) {
        // A hold of n frames costs n + 11 frames in all: shoot(driver, 3) runs 14. Letting go
        // needs a frame of its own, as the shot is made in an update that sees the button up.
        fake::setButtons(kit::kMouseLeft);
        driver.frames(holdFrames);
        fake::setButtons(0);
        driver.frame();
        driver.frames(10);
    }

    // An arrow tumbling at `angle` with its tail at (tailX, tailY), whose fall
    // this frame is too small to move it.
    Arrow tumblingArrow(float tailX, float tailY, int angle) {
        Arrow arrow = slots[0];
        // Firing with zero strength fills in what a new arrow starts with, such as active; the
        // lines below replace only its pose and vertical speed.
        fireArrow(arrow, 0, 0, 0, 0);
        arrow.aligned = false;
        arrow.angle = angle;
        // Upward speed is negative, so this start offsets the one frame of gravity that moveArrow
        // adds.
        arrow.velY = -fallOneFrame(0.0f);
        const float length = static_cast<float>(kArrowLength);
        arrow.tailX = tailX;
        arrow.tailY = tailY;
        // Angles run counter-clockwise while y grows downwards, hence plus for the cosine and
        // minus for the sine.
        arrow.headX = tailX + std::cos(static_cast<float>(angle) * kDegree) * length;
        arrow.headY = tailY - std::sin(static_cast<float>(angle) * kDegree) * length;
        return arrow;
    }

    Arrow slots[kArrowSlots]{};
};

TEST_F(ArrowsTest, SpeedFollowsTheDrawInWholePixelsPerFrame) {
    // Strength 3 is the least that moves an arrow. Speed over strength is not constant, 1/3 at 3
    // but 3/7 at 7, because fractions of a pixel are dropped.
    const struct {
        int strength;
        float speed;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {7, 3}, {20, 8}, {50, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength);
        Arrow& arrow = slots[0];
        fireArrow(arrow, c.strength, 0, 84, 489);
        EXPECT_EQ(arrow.velX, c.speed);
        EXPECT_EQ(arrow.velY, 0.0f);
        EXPECT_EQ(arrow.tailX, 84.0f);
        EXPECT_EQ(arrow.tailY, 489.0f);
        EXPECT_EQ(arrow.headX, 84.0f + 48.0f);
        EXPECT_EQ(arrow.headY, 489.0f);
        EXPECT_TRUE(arrow.active && arrow.aligned && arrow.canPass);
        EXPECT_FALSE(arrow.passed);
        EXPECT_EQ(arrow.combo, 1);
    }
}

TEST_F(ArrowsTest, TwoFramesOfFlightFollowTheSinglePrecisionPath) {
    Arrow& arrow = slots[0];
    fireArrow(arrow, 50, 30, 84, 480);

    // The same flight by hand.
    const float length = 48.0f;
    const float launch = 30.0f * kDegree;
    float tailX = 84.0f;
    float tailY = 480.0f;
    // The head starts at x 84 + 41.57 = 125.57 and y 480 - 24 = 456, moving about 18.19 right and
    // 10.5 up a frame.
    HandFlight hand{tailX + std::cos(launch) * length, tailY - std::sin(launch) * length, std::cos(launch) * 21.0f,
                    -(std::sin(launch) * 21.0f)};
    EXPECT_EQ(arrow.velX, hand.velX);
    EXPECT_EQ(arrow.velY, hand.velY);
    EXPECT_EQ(arrow.headX, hand.headX);
    EXPECT_EQ(arrow.headY, hand.headY);

    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        hand.step();
        // The angle comes from truncated points, the moved head against the tail of the frame
        // before, and loses its own fraction too. The tail is then set back from the head along
        // that whole-degree angle, so the truncation feeds into the next frame; a single frame
        // would not show this.
        const int dx = static_cast<int>(hand.headX) - static_cast<int>(tailX);
        const int dy = static_cast<int>(tailY) - static_cast<int>(hand.headY);
        // Both differences must be positive: the plain arctangent below has no correction for
        // other quadrants, and dx 0 would divide by zero.
        ASSERT_GT(dx, 0);
        ASSERT_GT(dy, 0);
        const int angle = static_cast<int>(std::atan(static_cast<float>(dy) / static_cast<float>(dx)) * 57.29578f);
        const float turn = static_cast<float>(angle) * kDegree;
        tailX = hand.headX - std::cos(turn) * length;
        tailY = hand.headY + std::sin(turn) * length;

        moveArrow(arrow);
        EXPECT_EQ(arrow.velY, hand.velY);
        EXPECT_EQ(arrow.headX, hand.headX);
        EXPECT_EQ(arrow.headY, hand.headY);
        EXPECT_EQ(arrow.angle, angle);
        EXPECT_EQ(arrow.tailX, tailX);
        EXPECT_EQ(arrow.tailY, tailY);
    }
    EXPECT_TRUE(arrow.active);
}

TEST_F(ArrowsTest, GravityGathersInSinglePrecisionUntilTheArrowLeaves) {
    // No speed, nearly straight up, a middling arc and, at 320 degrees, a shot aimed below the
    // horizontal, whose velY starts positive.
    const struct {
        int strength;
        int aim;
    } launches[] = {{2, 0}, {50, 85}, {30, 45}, {50, 320}};
    for (const auto& launch : launches) {
        SCOPED_TRACE(testing::Message() << "strength " << launch.strength << " aim " << launch.aim);
        Arrow& arrow = slots[0];
        fireArrow(arrow, launch.strength, launch.aim, 84, 489);
        // Starting from the values fireArrow set leaves only the gathering of speed and height to
        // compare. Exact equality in each frame shows a rounding difference before it adds up.
        HandFlight hand{arrow.headX, arrow.headY, arrow.velX, arrow.velY};
        for (int frame = 1; arrow.active && frame < 1000; ++frame) {
            hand.step();
            moveArrow(arrow);
            ASSERT_EQ(arrow.velY, hand.velY) << "frame " << frame;
            ASSERT_EQ(arrow.headY, hand.headY) << "frame " << frame;
        }
        EXPECT_FALSE(arrow.active);
    }
}

TEST_F(ArrowsTest, AnArrowWithoutSpeedFallsAndTurnsDownwards) {
    Arrow& arrow = slots[0];
    fireArrow(arrow, 2, 0, 84, 489);
    int frames = 0;
    while (arrow.active && frames < 1000) {
        moveArrow(arrow);
        ++frames;
        // 84 + 48: without speed the head drops straight down while the tail is drawn after it.
        EXPECT_EQ(arrow.headX, 132.0f);
    }
    EXPECT_FALSE(arrow.active);
    // 270 is straight down. The head stays to the right of the tail, so the angle nears 270 from
    // above.
    EXPECT_GT(arrow.angle, 270);
    EXPECT_LT(arrow.angle, 300);
}

TEST_F(ArrowsTest, LeavesOnlyOnceTheTailIsBeyondTheBottomOrRightEdge) {
    // The next float above each edge shows that the comparison is strict: a tail at exactly 600
    // stays, the smallest step beyond it leaves.
    const float justBelow = std::nextafter(600.0f, 700.0f);
    const float justRight = std::nextafter(800.0f, 900.0f);
    const struct {
        float tailX;
        float tailY;
        bool stays;
    } cases[] = {
        {300, 600, true},        {300, justBelow, false}, {800, 300, true},
        {justRight, 300, false}, {-500, 300, true},       {300, -900, true},  // no edge at the left or top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tail " << c.tailX << ", " << c.tailY);
        // At angle 0 the head is 48 pixels further right, so with the tail at 800 it is already at
        // 848; the arrow stays all the same, because the tail decides.
        Arrow arrow = tumblingArrow(c.tailX, c.tailY, 0);
        EXPECT_EQ(moveArrow(arrow), !c.stays);
        EXPECT_EQ(arrow.tailX, c.tailX);
        EXPECT_EQ(arrow.tailY, c.tailY);
        EXPECT_EQ(arrow.active, c.stays);
        EXPECT_EQ(arrow.angle, 4);  // a bounced arrow tumbles counter-clockwise
    }
}

TEST_F(ArrowsTest, InRingModeAnArrowLostWithoutPassingCostsALife) {
    const struct {
        bool passed;
        bool leaves;
        int livesAfter;
    } cases[] = {
        {false, true, kRingLives - 1},
        {true, true, kRingLives},
        {false, false, kRingLives},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "passed " << c.passed << " leaves " << c.leaves);
        Arrow arrow = tumblingArrow(300, c.leaves ? 601.0f : 599.0f, 0);
        arrow.passed = c.passed;
        int lives = kRingLives;
        // A life is charged only when moveArrow reports that the arrow left, so the third case
        // never gets as far as the charge.
        if (moveArrow(arrow)) chargeLeftArrow(arrow, lives);
        EXPECT_EQ(arrow.active, !c.leaves);
        EXPECT_EQ(lives, c.livesAfter);
    }
}

TEST_F(ArrowsTest, HitPointsSitHitRadiusLeftOfTheTruncatedEnds) {
    Arrow arrow = slots[0];
    // Truncation goes toward zero, not down: -3.7 gives -3 where a floor would give -4, and -0.5
    // gives 0. Only x is shifted by the radius.
    arrow.headX = -3.7f;
    arrow.headY = 10.9f;
    arrow.tailX = 250.99f;
    arrow.tailY = -0.5f;
    const IntPoint head = headHitPoint(arrow);
    const IntPoint tail = tailHitPoint(arrow);
    EXPECT_EQ(head.x, -3 - kArrowHitRadius);
    EXPECT_EQ(head.y, 10);
    EXPECT_EQ(tail.x, 250 - kArrowHitRadius);
    EXPECT_EQ(tail.y, 0);
}

TEST_F(ArrowsTest, TheFirstFreeSlotIsReusedAtOnce) {
    ScreenDriver driver(new ArrowStage(true));
    auto& stage = static_cast<ArrowStage&>(*driver.current);
    shoot(driver, 1);  // no speed: drops out of the field first
    // Aimed at the top left corner, this arrow climbs first and so outlasts the one in slot 0.
    fake::setMouse(0, 0);
    shoot(driver, 10);  // up into the air
    ASSERT_TRUE(stage.arrows[0].active);
    ASSERT_TRUE(stage.arrows[1].active);

    int frames = 0;
    while (stage.arrows[0].active && frames++ < 200) driver.frame();
    ASSERT_FALSE(stage.arrows[0].active);
    ASSERT_TRUE(stage.arrows[1].active);

    // Slots 0 and 2 are both free now, and the shot has to take the lower one.
    shoot(driver, 5);
    EXPECT_TRUE(stage.arrows[0].active);
    EXPECT_TRUE(stage.arrows[1].active);
    EXPECT_FALSE(stage.arrows[2].active);
    EXPECT_EQ(countCues(stage.cues, SoundCue::Shot), 3);
}

TEST_F(ArrowsTest, WithEverySlotInFlightAShotOnlySounds) {
    ScreenDriver driver(new ArrowStage(false));
    auto& stage = static_cast<ArrowStage&>(*driver.current);
    // The arrows hang, so no slot comes free and each shot fills one more.
    for (int shot = 0; shot < kArrowSlots; ++shot) shoot(driver, 3);
    for (const Arrow& arrow : stage.arrows) ASSERT_TRUE(arrow.active);
    Arrow before[kArrowSlots];
    std::copy(std::begin(stage.arrows), std::end(stage.arrows), before);

    // A new aim and a far longer draw than the 3 frames before, so that a shot overwriting a slot
    // would show in its speed and angle.
    fake::setMouse(0, 0);
    fake::setButtons(kit::kMouseLeft);
    driver.frames(40);
    // Drops the cues gathered so far, so the count after one more frame belongs to the release
    // alone.
    stage.cues.count = 0;
    fake::setButtons(0);
    driver.frame();

    ASSERT_EQ(stage.cues.count, 1);
    EXPECT_EQ(stage.cues.cues[0], SoundCue::Shot);
    for (int slot = 0; slot < kArrowSlots; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        EXPECT_EQ(stage.arrows[slot].velX, before[slot].velX);
        EXPECT_EQ(stage.arrows[slot].velY, before[slot].velY);
        EXPECT_EQ(stage.arrows[slot].headX, before[slot].headX);
        EXPECT_EQ(stage.arrows[slot].angle, before[slot].angle);
    }
    // The bow goes through its cooldown as after a real shot.
    EXPECT_EQ(stage.archer.bowState, BowState::Released);
}

}  // namespace
