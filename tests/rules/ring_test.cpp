/*
 * Checks how a ring is reset and placed, with the random draws scripted so that every expected
 * number can be worked out by hand. Each test scripts three draws or takes a ring from newRing,
 * then runs resetRing, placeRing or placeRimEnds and reads back the fields. The fake keeps a list
 * of the maximum asked for in each draw, which shows the order and ranges of the draws as well as
 * their effect.
 */
#include "rules/ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/assets.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"

namespace {

// A rim end's offset from the centre, turned the game's way: single-precision
// trigonometry, 34 pixels out, truncated toward zero.
struct Offset {
    int dx;
    int dy;
};

// Screen y grows downward, so the sine is negated. At 75 degrees, 8.8 and -32.8 truncate to 8 and
// -32.
Offset rimOffset(int degrees) {
    const float radians = static_cast<float>(degrees) * 0.017453292f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {static_cast<int>(cosine * 34.0f), static_cast<int>(-(sine * 34.0f))};
}

// Clears the recorded maxima after the reset, so that a test sees only the draws it causes itself.
Ring newRing() {
    fake::scriptRandom({0, 0, 0});
    Ring ring{};
    Chance chance{};
    resetRing(ring, chance);
    fake::randomMaxes().clear();
    return ring;
}

class RingTest : public ::testing::Test {
protected:
    void SetUp() override { loadFakeAssets(); }
};

TEST_F(RingTest, ANewGameStartsOnLevelOneWithTheRingPlacedAtRandom) {
    fake::scriptRandom({120, 60, 5});
    Ring ring{};
    Chance chance{};
    resetRing(ring, chance);

    EXPECT_EQ(fake::randomMaxes(), (std::vector<int>{350, 220, 15}));
    // The draws are added to 300 and 180 but taken from 90: 300 + 120, 180 + 60 and 90 - 5.
    EXPECT_EQ(ring.x, 420);
    EXPECT_EQ(ring.y, 240);
    EXPECT_EQ(ring.tilt, 85);
    EXPECT_EQ(ring.passCount, 0);
    EXPECT_EQ(ring.passesPerLevel, 5);
    EXPECT_EQ(ring.baseScore, 1);
    EXPECT_EQ(ring.rimRadius, 6);
    EXPECT_EQ(ring.sampleStep, 8);
    EXPECT_EQ(ring.size, 80);
}

// Three draws in order (x, y, lean); each level leans the ring 15 degrees
// further, and the rim ends follow the tilt.
TEST_F(RingTest, EachLevelPlacesTheRingInItsRangesWithTheRimEndsOnTheTilt) {
    struct Case {
        int passCount;
        int lowestTilt;
        int highestTilt;
    };
    // Five passes make a level, so 4 still has the range of 0. At 10 passes the top is 90 - 2 * 15
    // = 60, and the largest draw takes it to 45.
    const Case cases[] = {{0, 75, 90},  {4, 75, 90},  {5, 60, 75}, {10, 45, 60},
                          {15, 30, 45}, {20, 15, 30}, {25, 0, 15}, {29, 0, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("passCount " + std::to_string(c.passCount));
        Ring ring = newRing();
        ring.passCount = c.passCount;

        Chance chance{};
        fake::scriptRandom({0, 0, 0});
        placeRing(ring, chance);
        EXPECT_EQ(ring.x, 300);
        EXPECT_EQ(ring.y, 180);
        EXPECT_EQ(ring.tilt, c.highestTilt);

        fake::scriptRandom({350, 220, 15});
        placeRing(ring, chance);
        EXPECT_EQ(ring.x, 650);
        EXPECT_EQ(ring.y, 400);
        EXPECT_EQ(ring.tilt, c.lowestTilt);

        // Scripting new draws does not clear the record, so both placements show here, three draws
        // each.
        EXPECT_EQ(fake::randomMaxes(), (std::vector<int>{350, 220, 15, 350, 220, 15}));
        const Offset first = rimOffset(ring.tilt);
        const Offset second = rimOffset(ring.tilt + 180);
        EXPECT_EQ(ring.rimX1, 650 + first.dx);
        EXPECT_EQ(ring.rimY1, 400 + first.dy);
        EXPECT_EQ(ring.rimX2, 650 + second.dx);
        EXPECT_EQ(ring.rimY2, 400 + second.dy);
    }
}

TEST_F(RingTest, RimEndsOfAnUprightAndALevelRing) {
    Ring ring = newRing();
    ring.x = 500;
    ring.y = 300;
    ring.tilt = 90;
    placeRimEnds(ring);
    EXPECT_EQ((std::vector<int>{ring.rimX1, ring.rimY1, ring.rimX2, ring.rimY2}),
              (std::vector<int>{500, 266, 500, 334}));

    // Level, the first end lies to the right; upright, it was the top one.
    ring.tilt = 0;
    placeRimEnds(ring);
    EXPECT_EQ((std::vector<int>{ring.rimX1, ring.rimY1, ring.rimX2, ring.rimY2}),
              (std::vector<int>{534, 300, 466, 300}));
}

}  // namespace
