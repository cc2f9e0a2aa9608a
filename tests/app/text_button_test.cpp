/*
 * Checks where a TextButton lies, when it lights and sounds, when it counts as clicked, and how it
 * is drawn. Each inputFrame call stands for one frame of mouse position and buttons; updateHover
 * then brings the button up to date, and isClicked looks for a release in that frame. Frames build
 * on each other, so the order of the calls within a test matters.
 */
#include "app/text_button.h"

#include <gtest/gtest.h>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"

namespace {

// The fake kit measures text as bytes * font size / 2: 20 pixels a byte in
// the 40-pixel button font.
constexpr int kPixelsPerByte = 20;

class TextButtonTest : public FreshStartTest {
protected:
    static int buttonSounds() { return fake::playCount(assets->sndButton); }
};

TEST_F(TextButtonTest, CentredButtonIsCentredOnTheScreen) {
    TextButton button = TextButton::centredOnScreen(280, "リングモード");
    // The six characters count as 12 bytes, two each, so the label is 240 wide and runs from 280
    // to 520 around the centre at 400.
    EXPECT_EQ(button.left, 400 - 12 * kPixelsPerByte / 2);
    EXPECT_EQ(button.right, button.left + 12 * kPixelsPerByte);
    EXPECT_EQ(button.top, 280);
    EXPECT_EQ(button.bottom, 320);
    EXPECT_TRUE(button.hovered);
}

TEST_F(TextButtonTest, PlacedButtonMeasuresItsLabel) {
    TextButton button(250, 350, "再開");
    EXPECT_EQ(button.left, 250);
    EXPECT_EQ(button.right, 250 + 4 * kPixelsPerByte);
    EXPECT_EQ(button.bottom, 390);
    EXPECT_STREQ(button.label, "再開");
    EXPECT_TRUE(button.hovered);
}

TEST_F(TextButtonTest, ButtonUnderARestingMouseStaysQuietUntilEnteredAgain) {
    // A new button starts out lit. The sound belongs to the change from unlit to lit, so a mouse
    // already resting on it causes none.
    TextButton button(100, 100, "ab");
    inputFrame(110, 110);
    button.updateHover();
    EXPECT_TRUE(button.hovered);
    EXPECT_EQ(buttonSounds(), 0);

    inputFrame(10, 10);
    button.updateHover();
    EXPECT_FALSE(button.hovered);

    inputFrame(110, 110);
    button.updateHover();
    EXPECT_TRUE(button.hovered);
    EXPECT_EQ(buttonSounds(), 1);
    button.updateHover();
    EXPECT_EQ(buttonSounds(), 1);
}

TEST_F(TextButtonTest, HeldButtonLightsNothingAndReleaseClicksWhereverThePressBegan) {
    TextButton button(100, 100, "ab");
    inputFrame(10, 10, kit::kMouseLeft);
    button.updateHover();
    inputFrame(110, 110, kit::kMouseLeft);
    button.updateHover();
    EXPECT_FALSE(button.hovered);
    EXPECT_FALSE(button.isClicked());

    inputFrame(110, 110, 0);
    // Hover needs the mouse button up in the frame before as well, so the frame of the release
    // clicks but does not light.
    button.updateHover();
    EXPECT_FALSE(button.hovered);
    EXPECT_TRUE(button.isClicked());

    // One frame after the release the button lights again, with its sound.
    inputFrame(110, 110, 0);
    button.updateHover();
    EXPECT_TRUE(button.hovered);
    EXPECT_EQ(buttonSounds(), 1);
}

TEST_F(TextButtonTest, ReleaseCountsOnTheRightAndBottomEdgesOnly) {
    TextButton button(100, 100, "ab");  // 100..140 x 100..140
    struct Case {
        int x;
        int y;
        bool clicked;
    };
    // The box includes its edges: both corners, 100,100 and 140,140, count, and one pixel past the
    // right or bottom edge does not.
    const Case cases[] = {{140, 140, true}, {100, 100, true}, {141, 120, false}, {120, 141, false}};
    for (const Case& c : cases) {
        // A click is a change between two frames, so each case needs a pressed frame before the
        // released one.
        inputFrame(c.x, c.y, kit::kMouseLeft);
        inputFrame(c.x, c.y, 0);
        EXPECT_EQ(button.isClicked(), c.clicked) << c.x << "," << c.y;
    }
}

TEST_F(TextButtonTest, MovingStraightFromOneButtonToAnotherSoundsOnce) {
    TextButton first(100, 100, "ab");
    TextButton second(100, 200, "ab");
    inputFrame(110, 110);
    first.updateHover();
    // Both buttons start lit; this puts the second one out, and going dark makes no sound.
    second.updateHover();
    EXPECT_TRUE(first.hovered);
    EXPECT_FALSE(second.hovered);

    inputFrame(110, 210);
    first.updateHover();
    second.updateHover();
    EXPECT_FALSE(first.hovered);
    EXPECT_TRUE(second.hovered);
    EXPECT_EQ(buttonSounds(), 1);
}

TEST_F(TextButtonTest, DrawsItsLabelOrangeWhileLitAndBlackOtherwise) {
    TextButton button(100, 120, "ab");
    button.draw();
    // Set by hand, as draw goes by this flag alone and needs no input frame.
    button.hovered = false;
    button.draw();
    ASSERT_EQ(fake::draws().size(), 2u);
    EXPECT_EQ(fake::draws()[0].color, kit::color(255, 122, 0));
    EXPECT_EQ(fake::draws()[1].color, kit::color(0, 0, 0));
    EXPECT_EQ(fake::draws()[0].x, 100);
    EXPECT_EQ(fake::draws()[0].y, 120);
    EXPECT_EQ(fake::draws()[0].font, assets->fontButton);
}

}  // namespace
