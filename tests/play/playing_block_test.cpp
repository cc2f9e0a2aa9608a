#include "play/playing.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/assets.h"
#include "fake/by_hand.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "play/block_game.h"
#include "play/game_over.h"

namespace {

// The arrow's hit point after `moves` more frames of flight, worked out by hand.
IntPoint hitPointAfter(const Arrow& arrow, int moves) {
    HandFlight hand{arrow.headX, arrow.headY, arrow.velX, arrow.velY};
    for (int i = 0; i < moves; ++i) hand.step();
    return {static_cast<int>(hand.headX) - arrow.hitRadius, static_cast<int>(hand.headY)};
}

std::vector<int> hitSoundsPlayed() {
    const int hits[] = {assets->sndHit1, assets->sndHit2, assets->sndHit3, assets->sndHit4};
    std::vector<int> played;
    for (const fake::SoundEvent& event : fake::sounds()) {
        for (int hit : hits) {
            if (event.sound == hit && event.action == fake::SoundAction::Play) played.push_back(hit);
        }
    }
    return played;
}

TEST_F(BlockGame, OneArrowThroughFourCrowsScores15) {
    calmSky();
    fake::setMouse(700, 400);
    fake::setButtons(kit::kMouseLeft);
    driver.frames(55);
    fake::setButtons(0);
    fake::clearSounds();
    driver.frame();
    ASSERT_TRUE(state.arrows[0].active);
    EXPECT_EQ(fake::playCount(assets->sndShot), 1);

    // Four crows falling into the arrow's path, 4, 8, 12 and 16 frames ahead.
    const Arrow launched = state.arrows[0];
    for (int crow = 0; crow < 4; ++crow) {
        const int frames = 4 * (crow + 1);
        const IntPoint meeting = hitPointAfter(launched, frames);
        placeCrow(crow, meeting.x, meeting.y, frames);
    }
    driver.frames(20);

    EXPECT_EQ(hitSoundsPlayed(),
              (std::vector<int>{assets->sndHit1, assets->sndHit2, assets->sndHit3, assets->sndHit4}));
    EXPECT_NE(fake::findText("SCORE:0015"), nullptr);
    EXPECT_EQ(state.arrows[0].combo, 16);
    struct Shown {
        const char* text;
        int font;
    };
    const Shown shown[] = {{"×2", assets->fontCombo2}, {"×4", assets->fontCombo4}, {"×8", assets->fontCombo8}};
    const std::vector<fake::DrawCall> spinning = fake::drawsOf(fake::Draw::ImageTurned, assets->imgCrow[3].handle);
    ASSERT_EQ(spinning.size(), 4u);
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.text);
        const fake::DrawCall* text = fake::findText(s.text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->font, s.font);
        EXPECT_EQ(text->color, assets->colCombo);
        bool underItsBird = false;
        for (const fake::DrawCall& bird : spinning) {
            underItsBird |= text->x == bird.x - kHalfCell && text->y == bird.y + kHalfCell;
        }
        EXPECT_TRUE(underItsBird);
    }
    EXPECT_EQ(fake::countText("×1"), 0);
}

TEST_F(BlockGame, EachArrowIsTestedBeforeAndAfterItsMoveButABirdFallsOnlyOnce) {
    calmSky();
    // A full-strength level shot: 21 pixels a frame to the right.
    Arrow& arrow = state.arrows[0];
    fireArrow(arrow, 50, 0, 300, 300);
    const IntPoint before = hitPointAfter(arrow, 0);
    const IntPoint after = hitPointAfter(arrow, 1);
    ASSERT_EQ(after.x - before.x, 21);
    placeCrow(0, before.x, before.y);       // hit before the move, still in reach after it
    placeCrow(1, before.x + 41, before.y);  // only in reach after the move
    fake::clearSounds();
    driver.frame();

    EXPECT_EQ(hitSoundsPlayed(), (std::vector<int>{assets->sndHit1, assets->sndHit2}));
    EXPECT_NE(fake::findText("SCORE:0003"), nullptr);
    EXPECT_EQ(fake::countText("×2"), 1);
}

TEST_F(BlockGame, ABirdIsHitOnlyCloserThanTheSumOfTheRadii) {
    struct Case {
        const char* name;
        int beyondTheSum;  // the arrow's hit point to the right of the crow, from the sum of the radii
        int below;
        bool hit;
    };
    // The distance is truncated to whole pixels before it is compared.
    const Case cases[] = {
        {"a pixel within the sum", -1, 0, true},
        {"just over a pixel within, truncated", -1, 1, true},
        {"exactly the sum", 0, 0, false},
        {"just over the sum, truncated to it", 0, 1, false},
    };
    calmSky();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bird& crow = placeCrow(0, 400, 300);
        Arrow& arrow = state.arrows[0];
        // Below the crow, as the arrow drops after its move it only goes further away.
        hangArrow(0, 400 + crow.radius + arrow.hitRadius + c.beyondTheSum, 300 + c.below);
        driver.frame();
        EXPECT_EQ(crow.state == BirdState::Hit, c.hit);
        crow.state = BirdState::Free;
        arrow.active = false;
    }
}

TEST_F(BlockGame, TheLowerArrowSlotTakesABirdBothReach) {
    calmSky();
    placeCrow(0, 400, 300);
    hangArrow(6, 400, 300);
    hangArrow(2, 400, 300);
    fake::clearSounds();
    driver.frame();

    EXPECT_EQ(hitSoundsPlayed(), (std::vector<int>{assets->sndHit1}));
    EXPECT_NE(fake::findText("SCORE:0001"), nullptr);
    EXPECT_EQ(state.arrows[2].combo, 2);
    EXPECT_EQ(state.arrows[6].combo, 1);
}

TEST_F(BlockGame, ArrowsStillScoreInTheFrameTheLastLifeIsLost) {
    calmSky();
    state.blockLives = 1;
    placeCrow(0, 200, 632);  // out of the field after this frame's fall
    placeCrow(1, 400, 300);
    hangArrow(0, 400, 300);
    fake::clearSounds();
    driver.frame();

    EXPECT_EQ(fake::playCount(assets->sndMiss), 1);
    EXPECT_EQ(fake::playCount(assets->sndHit1), 1);
    EXPECT_NE(fake::findText("SCORE:0001"), nullptr);
    ASSERT_EQ(lastStep(), PlayStep::Ends);
    EXPECT_EQ(state.score, 1);

    // The result screen that the game's ParentPlay then shows records the
    // final score as the block-mode best.
    delete driver.current;
    driver.current = new GameOver(&state, nullptr);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(0, 1));
}

TEST_F(BlockGame, ARightClickPausesUnlessTheGameEndsInThatFrame) {
    struct Case {
        int livesBefore;
        bool ends;
    };
    const Case cases[] = {{2, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.livesBefore);
        delete driver.current;
        driver.current = new Playing(&state);
        startPlay();
        calmSky();
        state.blockLives = c.livesBefore;
        placeCrow(0, 200, 632, 2);  // falls out on the second frame

        fake::setButtons(kit::kMouseRight);
        driver.frame();
        ASSERT_EQ(lastStep(), PlayStep::Goes);
        fake::setButtons(0);
        driver.frame();
        EXPECT_EQ(state.blockLives, c.livesBefore - 1);
        EXPECT_EQ(lastStep(), c.ends ? PlayStep::Ends : PlayStep::Pauses);
    }
}

TEST_F(BlockGame, TheComboStopsDoublingAtItsLargestPowerOfTwo) {
    calmSky();
    for (int slot = 0; slot < 33; ++slot) placeCrow(slot, 400, 300);
    hangArrow(0, 400, 300);
    fake::clearSounds();
    driver.frame();

    EXPECT_EQ(state.arrows[0].combo, 1 << 30);
    EXPECT_EQ(fake::playCount(assets->sndHit4), 30);
    // The 31st, 32nd and 33rd crow each show the held factor.
    EXPECT_EQ(fake::countText("×1073741824"), 3);
    const fake::DrawCall* held = fake::findText("×1073741824");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->font, assets->fontCombo8);
    // 1 + 2 + ... + 2^30 already fills an int; the two more crows add nothing.
    EXPECT_EQ(state.score, INT_MAX);
    EXPECT_NE(fake::findText("SCORE:2147483647"), nullptr);
}

TEST_F(BlockGame, TheScoreStopsAtTheLargestInt) {
    calmSky();
    state.score = INT_MAX - 1;
    placeCrow(0, 400, 300);
    placeCrow(1, 400, 300);
    hangArrow(0, 400, 300);
    driver.frame();
    EXPECT_EQ(state.score, INT_MAX);
}

TEST_F(BlockGame, AnArrowLeavingTheFieldCostsNoLife) {
    calmSky();
    hangArrow(0, 400, 600);
    driver.frame();
    EXPECT_FALSE(state.arrows[0].active);
    EXPECT_EQ(state.blockLives, 2);
    EXPECT_EQ(state.ringLives, kRingLives);
    EXPECT_EQ(lastStep(), PlayStep::Goes);
}

}  // namespace
