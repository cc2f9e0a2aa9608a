/*
 * Checks how the button bits of successive frames become phases, and how a phase joins with the
 * mouse position in a rectangle test. Each inputFrame call is one frame and a phase depends on the
 * frame before it, so the order of the calls matters and the state is cleared before each test.
 */
#include "app/input.h"

#include <gtest/gtest.h>

#include "fake/fake_kit.h"
#include "fake/harness.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        input = InputState{};
    }

    // Gives the first phase that holds. If none does, the test is failed and Up is returned only
    // because a value is needed.
    static InputPhase phaseOf(int index) {
        for (InputPhase phase : {InputPhase::Held, InputPhase::JustPressed, InputPhase::JustReleased, InputPhase::Up}) {
            if (inputIs(index, phase)) return phase;
        }
        ADD_FAILURE() << "no phase holds for input " << index;
        return InputPhase::Up;
    }
};

TEST_F(InputTest, ButtonGoesThroughItsFourPhasesFrameByFrame) {
    struct Step {
        int buttons;
        InputPhase left;
        InputPhase right;
    };
    // The right button goes down while the left is held and outlasts it, so the two must be
    // tracked apart.
    const Step steps[] = {
        {0, InputPhase::Up, InputPhase::Up},
        {kit::kMouseLeft, InputPhase::JustPressed, InputPhase::Up},
        {kit::kMouseLeft | kit::kMouseRight, InputPhase::Held, InputPhase::JustPressed},
        {kit::kMouseRight, InputPhase::JustReleased, InputPhase::Held},
        {0, InputPhase::Up, InputPhase::JustReleased},
        {0, InputPhase::Up, InputPhase::Up},
    };
    int frameNumber = 0;
    for (const Step& step : steps) {
        inputFrame(0, 0, step.buttons);
        EXPECT_EQ(phaseOf(kLeftButtonInput), step.left) << "frame " << frameNumber;
        EXPECT_EQ(phaseOf(kRightButtonInput), step.right) << "frame " << frameNumber;
        ++frameNumber;
    }
}

TEST_F(InputTest, ButtonDownBeforeTheFirstFrameCountsAsJustPressed) {
    inputFrame(0, 0, kit::kMouseLeft);
    EXPECT_TRUE(inputIs(kLeftButtonInput, InputPhase::JustPressed));
}

TEST_F(InputTest, MouseInRectIncludesEveryBoundAndNeedsThePhase) {
    struct Case {
        int x;
        int y;
        bool inside;
    };
    // The rectangle runs from 10,20 to 30,40: its corners count as inside, one pixel past each
    // side is outside.
    const Case cases[] = {
        {10, 20, true}, {30, 40, true},  {10, 40, true},  {20, 30, true},
        {9, 30, false}, {31, 30, false}, {20, 19, false}, {20, 41, false},
    };
    inputFrame(0, 0);
    for (const Case& c : cases) {
        inputFrame(c.x, c.y);
        EXPECT_EQ(mouseInRect(InputPhase::Up, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
        EXPECT_FALSE(mouseInRect(InputPhase::JustReleased, 10, 20, 30, 40));
    }
}

TEST_F(InputTest, PressAndReleaseFramesAreNeverUp) {
    inputFrame(15, 25);
    inputFrame(15, 25, kit::kMouseLeft);
    EXPECT_FALSE(mouseInRect(InputPhase::Up, 10, 20, 30, 40));
    // Released now but down a frame ago, so JustReleased holds and Up has to wait one more frame.
    inputFrame(15, 25);
    EXPECT_FALSE(mouseInRect(InputPhase::Up, 10, 20, 30, 40));
    EXPECT_TRUE(mouseInRect(InputPhase::JustReleased, 10, 20, 30, 40));
}

}  // namespace
