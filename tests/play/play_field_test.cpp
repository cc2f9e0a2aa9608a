/*
 * Checks what ends up on screen for a given game state by calling drawPlayField, drawArcher and
 * drawArrow directly on states set up by hand, with no screen object or frame loop. The calls
 * leave records in the fake kit's draw list, and the tests read positions, angles, colours and
 * stacking from it, a record's index being its place in the drawing order. The fixture loads the
 * fake assets first, because the expected handles and sizes come from them. The list has to be
 * emptied before each drawing, since the tests count records and index into it.
 */
#include "play/play_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "rules/play_state.h"

namespace {

// One life icon as drawn: its left position and whether the lit image was used.
struct Icon {
    int x;
    bool on;
};

class PlayFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadFakeAssets();
        fake::setMouse(kAimStraightAhead.x, kAimStraightAhead.y);
    }

    // A new game with an empty draw list. initPlayState leaves the countdown flag set, so readying
    // is overwritten afterwards. Clearing here lets a test call this once per case in a loop
    // without seeing the icons or texts of the case before.
    std::unique_ptr<PlayState> game(GameMode mode, bool readying) {
        auto state = std::make_unique<PlayState>();
        initPlayState(*state, mode, kAimStraightAhead, 0);
        state->readying = readying;
        fake::clearDraws();
        return state;
    }

    // Picks the life icons out of the draw list in the order they were drawn, lit and unlit alike.
    // The checks inside are EXPECT because ASSERT needs a function returning void.
    static std::vector<Icon> lifeIcons() {
        std::vector<Icon> icons;
        for (const fake::DrawCall& call : fake::draws()) {
            const bool on = call.image == assets->imgLifeOn.handle;
            if (!on && call.image != assets->imgLifeOff.handle) continue;
            EXPECT_EQ(call.kind, fake::Draw::Image);
            EXPECT_EQ(call.y, 10);
            icons.push_back({call.x, on});
        }
        return icons;
    }

    // Position of a draw of the image in this frame's records (the first, or
    // the one after `skip` earlier draws of it), -1 if none.
    static int orderOf(int image, int skip = 0) { return fake::orderOf(fake::findImage(image, skip)); }

    // Shares fake::orderOf with the image version, so text and image positions can be compared
    // with each other.
    static int orderOfText(const std::string& text) { return fake::orderOf(fake::findText(text)); }
};

// The number of icons is fixed by the mode and only their images change: five in ring mode, 34
// pixels apart (15, 49, 83...), and two in block mode, 40 apart. With 3 ring lives the first three
// are lit and the last two unlit. A negative count must look the same as zero.
TEST_F(PlayFieldTest, LifeIconsShowTheLivesLeft) {
    const struct {
        GameMode mode;
        int lives;
        std::vector<Icon> icons;
    } cases[] = {
        {GameMode::Ring, 5, {{15, true}, {49, true}, {83, true}, {117, true}, {151, true}}},
        {GameMode::Ring, 3, {{15, true}, {49, true}, {83, true}, {117, false}, {151, false}}},
        {GameMode::Ring, 0, {{15, false}, {49, false}, {83, false}, {117, false}, {151, false}}},
        {GameMode::Ring, -2, {{15, false}, {49, false}, {83, false}, {117, false}, {151, false}}},
        {GameMode::Block, 2, {{15, true}, {55, true}}},
        {GameMode::Block, 1, {{15, true}, {55, false}}},
        {GameMode::Block, 0, {{15, false}, {55, false}}},
        {GameMode::Block, -1, {{15, false}, {55, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " lives " << c.lives);
        auto state = game(c.mode, false);
        (c.mode == GameMode::Ring ? state->ringLives : state->blockLives) = c.lives;
        drawPlayField(*state);
        const std::vector<Icon> icons = lifeIcons();
        // The loop below indexes both lists, so their lengths must match first.
        ASSERT_EQ(icons.size(), c.icons.size());
        for (size_t i = 0; i < icons.size(); ++i) {
            EXPECT_EQ(icons[i].x, c.icons[i].x) << "icon " << i;
            EXPECT_EQ(icons[i].on, c.icons[i].on) << "icon " << i;
        }
    }
}

// Zeros pad the score to four digits, 42 giving 0042, but four is no upper limit: 10000 is written
// in full with five. Position, colour and font are the same in both modes.
TEST_F(PlayFieldTest, ScoreShowsFourDigitsAtLeast) {
    const struct {
        int score;
        const char* text;
    } cases[] = {{0, "SCORE:0000"}, {42, "SCORE:0042"}, {9999, "SCORE:9999"}, {10000, "SCORE:10000"}};
    for (GameMode mode : {GameMode::Ring, GameMode::Block}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            auto state = game(mode, false);
            state->score = c.score;
            drawPlayField(*state);
            const fake::DrawCall* score = fake::findText(c.text);
            ASSERT_NE(score, nullptr);
            EXPECT_EQ(score->x, 640);
            EXPECT_EQ(score->y, 10);
            EXPECT_EQ(score->color, kit::color(255, 255, 0));
            EXPECT_EQ(score->font, assets->fontHud);
        }
    }
}

// Later draws cover earlier ones, so the arrow seems to pass through the ring only if it comes
// after the back half and before the front half. The whole order in ring mode is background,
// archer, ring back, arrows, ring front, level text, life icons, score.
TEST_F(PlayFieldTest, AnArrowThroughTheRingIsDrawnBetweenItsHalves) {
    auto state = game(GameMode::Ring, false);
    state->ring.x = 500;
    state->ring.y = 300;
    state->ring.tilt = 70;
    fireArrow(state->arrows[3], 20, 10, 470, 300);
    drawPlayField(*state);

    EXPECT_EQ(orderOf(assets->imgBack.handle), 0);
    EXPECT_EQ(fake::draws()[0].x, 0);
    EXPECT_EQ(fake::draws()[0].y, 0);
    EXPECT_EQ(orderOf(assets->imgShooterBody.handle), 1);
    const int back = orderOf(assets->imgRingBack.handle);
    const int arrow = orderOf(assets->imgArrow.handle, 1);  // the first is the nocked one
    const int front = orderOf(assets->imgRingFront.handle);
    EXPECT_LT(orderOf(assets->imgShooterArm.handle), back);
    EXPECT_LT(back, arrow);
    EXPECT_LT(arrow, front);
    EXPECT_LT(front, orderOfText("Lv-1 0/5"));
    EXPECT_LT(orderOfText("Lv-1 0/5"), orderOf(assets->imgLifeOn.handle));
    EXPECT_LT(orderOf(assets->imgLifeOn.handle), orderOfText("SCORE:0000"));

    // The order found above is an index into the draw list, so it also fetches the record.
    const fake::DrawCall& ring = fake::draws()[front];
    EXPECT_EQ(ring.kind, fake::Draw::ImageTurnedAbout);
    EXPECT_EQ(ring.x, 500);
    EXPECT_EQ(ring.y, 300);
    EXPECT_EQ(ring.x2, assets->imgRingFront.width / 2);
    EXPECT_EQ(ring.y2, assets->imgRingFront.height / 2);
    // The comparison allows only a few units in the last place, so the factor must be exactly
    // 0.017453292. A fuller pi/180 would shift this angle by about 4e-8 and fail.
    EXPECT_DOUBLE_EQ(ring.radians, -70 * 0.017453292);
}

TEST_F(PlayFieldTest, OnlyArrowsInFlightAreDrawn) {
    auto state = game(GameMode::Block, false);
    fireArrow(state->arrows[2], 20, 10, 470, 300);
    // Fired and then switched off, so the slot still holds a position. Drawing it would show up as
    // an arrow at (200, 100).
    fireArrow(state->arrows[9], 20, 10, 200, 100);
    state->arrows[9].active = false;
    drawPlayField(*state);
    int drawn = 0;
    for (const fake::DrawCall& call : fake::draws()) {
        // The nocked arrow uses the same image but is drawn at the archer's hand, so its x tells
        // it apart from the arrow in flight at 470.
        if (call.image == assets->imgArrow.handle && call.x != state->archer.handX) {
            ++drawn;
            EXPECT_EQ(call.x, 470);
            EXPECT_EQ(call.y, 300);
        }
    }
    EXPECT_EQ(drawn, 1);
}

// Only the two ring halves depend on the countdown flag here; the level text, all five icons and
// the score must be there before play starts.
TEST_F(PlayFieldTest, DuringTheCountdownTheRingIsHiddenButLevelAndLivesShow) {
    auto state = game(GameMode::Ring, true);
    drawPlayField(*state);
    EXPECT_EQ(orderOf(assets->imgRingBack.handle), -1);
    EXPECT_EQ(orderOf(assets->imgRingFront.handle), -1);
    EXPECT_NE(fake::findText("Lv-1 0/5"), nullptr);
    EXPECT_EQ(lifeIcons().size(), 5u);
    EXPECT_NE(fake::findText("SCORE:0000"), nullptr);
}

TEST_F(PlayFieldTest, BlockModeShowsTheBirdsLevelAndNoRing) {
    for (bool readying : {true, false}) {
        SCOPED_TRACE(testing::Message() << "readying " << readying);
        auto state = game(GameMode::Block, readying);
        drawPlayField(*state);
        EXPECT_NE(fake::findText("Lv-1"), nullptr);
        EXPECT_EQ(orderOf(assets->imgRingBack.handle), -1);
        EXPECT_EQ(orderOf(assets->imgRingFront.handle), -1);
        // Block mode draws the score before the icons, the reverse of ring mode.
        EXPECT_LT(orderOfText("SCORE:0000"), orderOf(assets->imgLifeOn.handle));
    }
}

TEST_F(PlayFieldTest, TheArcherIsDrawnWithTheNockedArrowAndTwoStringLines) {
    fake::clearDraws();
    Archer archer{};
    resetArcher(archer, {700, 200});
    const int aim = archer.aim;
    // A level aim would make the angle checks below pass with either sign, so the mouse position
    // must give a real upward angle.
    ASSERT_GT(aim, 0);
    drawArcher(archer);

    const auto& draws = fake::draws();
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(draws[0].kind, fake::Draw::Image);
    EXPECT_EQ(draws[0].image, assets->imgShooterBody.handle);
    EXPECT_EQ(draws[0].x, 40);
    EXPECT_EQ(draws[0].y, 445);

    // The arm turns about the point (21, 73) of its image, placed at (61, 518). That is the body's
    // corner (40, 445) plus the same offset, so an unturned arm lines up with the body image.
    EXPECT_EQ(draws[1].kind, fake::Draw::ImageTurnedAbout);
    EXPECT_EQ(draws[1].image, assets->imgShooterArm.handle);
    EXPECT_EQ(draws[1].x, 61);
    EXPECT_EQ(draws[1].y, 518);
    EXPECT_EQ(draws[1].x2, 21);
    EXPECT_EQ(draws[1].y2, 73);
    EXPECT_DOUBLE_EQ(draws[1].radians, -aim * 0.017453292);

    EXPECT_EQ(draws[2].kind, fake::Draw::ImageTurned);
    EXPECT_EQ(draws[2].image, assets->imgHand.handle);
    EXPECT_EQ(draws[2].x, archer.handX);
    EXPECT_EQ(draws[2].y, archer.handY);
    EXPECT_DOUBLE_EQ(draws[2].radians, -aim * 0.017453292);

    EXPECT_EQ(draws[3].kind, fake::Draw::ImageTurnedAbout);
    EXPECT_EQ(draws[3].image, assets->imgArrow.handle);
    EXPECT_EQ(draws[3].x, archer.handX);
    EXPECT_EQ(draws[3].y, archer.handY);
    EXPECT_EQ(draws[3].x2, 0);
    EXPECT_EQ(draws[3].y2, assets->imgArrow.height / 2);

    // Both halves of the string start at the hand, one going to the top end and one to the bottom,
    // which gives the bent string.
    for (int line : {4, 5}) {
        EXPECT_EQ(draws[line].kind, fake::Draw::Line);
        EXPECT_EQ(draws[line].x, archer.handX);
        EXPECT_EQ(draws[line].y, archer.handY);
        EXPECT_EQ(draws[line].color, kit::color(0, 0, 0));
        EXPECT_EQ(draws[line].thickness, 1);
    }
    EXPECT_EQ(draws[4].x2, archer.stringTopX);
    EXPECT_EQ(draws[4].y2, archer.stringTopY);
    EXPECT_EQ(draws[5].x2, archer.stringBottomX);
    EXPECT_EQ(draws[5].y2, archer.stringBottomY);
    for (const fake::DrawCall& call : draws) {
        if (call.kind != fake::Draw::Line) {
            EXPECT_TRUE(call.transparent);
        }
    }
}

// Without the nocked arrow, and with one string line in place of two, the six draws become four.
// The string is then the last record and runs from end to end without touching the hand.
TEST_F(PlayFieldTest, JustReleasedTheArchersStringIsOneStraightLine) {
    fake::clearDraws();
    Archer archer{};
    resetArcher(archer, kAimStraightAhead);
    archer.bowState = BowState::Released;
    drawArcher(archer);

    const auto& draws = fake::draws();
    ASSERT_EQ(draws.size(), 4u);
    for (const fake::DrawCall& call : draws) EXPECT_NE(call.image, assets->imgArrow.handle);
    EXPECT_EQ(draws[3].kind, fake::Draw::Line);
    EXPECT_EQ(draws[3].x, archer.stringBottomX);
    EXPECT_EQ(draws[3].y, archer.stringBottomY);
    EXPECT_EQ(draws[3].x2, archer.stringTopX);
    EXPECT_EQ(draws[3].y2, archer.stringTopY);
}

// Coordinates lose their fraction toward zero: -3.7 becomes -3, where rounding down would give -4,
// and 100.9 becomes 100. The angle is passed on as it stands, so 300 degrees must not turn into
// the equivalent -60. The pivot is the middle of the image's left edge, which is the tail.
TEST_F(PlayFieldTest, AnArrowIsDrawnFromTheTailAlongItsAngle) {
    Arrow arrow{};
    arrow.tailX = -3.7f;
    arrow.tailY = 100.9f;
    arrow.angle = 300;
    fake::clearDraws();
    drawArrow(arrow);
    ASSERT_EQ(fake::draws().size(), 1u);
    const fake::DrawCall& call = fake::draws()[0];
    EXPECT_EQ(call.kind, fake::Draw::ImageTurnedAbout);
    EXPECT_EQ(call.image, assets->imgArrow.handle);
    EXPECT_EQ(call.x, -3);
    EXPECT_EQ(call.y, 100);
    EXPECT_EQ(call.x2, 0);
    EXPECT_EQ(call.y2, assets->imgArrow.height / 2);
    EXPECT_DOUBLE_EQ(call.radians, -300 * 0.017453292);
    EXPECT_TRUE(call.transparent);
}

TEST_F(PlayFieldTest, BothHalvesOfTheRingAreCentredOnItAndTurnedByItsTilt) {
    auto state = game(GameMode::Ring, false);
    state->ring.x = 420;
    state->ring.y = 260;
    state->ring.tilt = 60;
    drawPlayField(*state);

    const int images[] = {assets->imgRingBack.handle, assets->imgRingFront.handle};
    for (int i = 0; i < 2; ++i) {
        // Must come before the next line, which dereferences the same lookup.
        ASSERT_NE(fake::findImage(images[i]), nullptr);
        const fake::DrawCall& draw = *fake::findImage(images[i]);
        EXPECT_EQ(draw.kind, fake::Draw::ImageTurnedAbout);
        EXPECT_EQ(draw.image, images[i]);
        EXPECT_EQ(draw.x, 420);
        EXPECT_EQ(draw.y, 260);
        EXPECT_EQ(draw.x2, 40);  // the centre of the 80 x 24 cell
        EXPECT_EQ(draw.y2, 12);
        EXPECT_EQ(draw.scale, 1.0);
        // Counter-clockwise on screen: the kit turns positive angles clockwise.
        EXPECT_NEAR(draw.radians, -60 * 0.017453292, 1e-9);
        EXPECT_TRUE(draw.transparent);
    }
}

// Five passes make a level: 8 passes are one full level and 3 more, hence level 2 with 3/5. From
// 25 on the level reads MAX while the passes keep cycling, so 29 shows 4/5 and 30 is back at 0/5.
TEST_F(PlayFieldTest, RingLevelTextNamesTheLevelAndThePassesInIt) {
    struct Case {
        int passCount;
        const char* text;
    };
    const Case cases[] = {{0, "Lv-1 0/5"},    {8, "Lv-2 3/5"},    {24, "Lv-5 4/5"},
                          {25, "Lv-MAX 0/5"}, {29, "Lv-MAX 4/5"}, {30, "Lv-MAX 0/5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto state = game(GameMode::Ring, false);
        state->ring.passCount = c.passCount;
        drawPlayField(*state);

        const fake::DrawCall* text = fake::findText(c.text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->x, 15);
        EXPECT_EQ(text->y, 54);
        EXPECT_EQ(text->color, kit::color(255, 255, 0));
        EXPECT_EQ(text->font, assets->fontHud);
    }
}

}  // namespace
