#include "rules/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

struct DirectionCase {
    int dx;  // to the right
    int dy;  // downwards, as on screen
    int degrees;
};

TEST(Geometry, AngleBetweenGivesWholeDegreesCounterClockwiseFromRight) {
    const DirectionCase cases[] = {
        {10, 0, 0},     {0, -10, 90},  {-10, 0, 180}, {0, 10, 270}, {10, -10, 45},
        {-10, 10, 225}, {10, 10, 315}, {-2, -1, 154},  // truncation toward zero lifts the second quadrant a degree
        {100, 1, 360},                                 // less than a degree below the rightward axis
        {21, -73, 73},  {21, 11, 333}, {24, -30, 51},  // the archer's base angles
        {0, 0, 0},                                     // coinciding points: no direction, taken as rightward
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        EXPECT_EQ(angleBetween(50, 70, 50 + c.dx, 70 + c.dy), c.degrees);
    }
}

TEST(Geometry, AngleBetweenFarApartPointsStaysDefined) {
    EXPECT_EQ(angleBetween(-2000000000, 0, 2000000000, 0), 0);
    EXPECT_EQ(angleBetween(0, 2000000000, 0, -2000000000), 90);
}

TEST(Geometry, DistanceBetweenIsTruncated) {
    EXPECT_EQ(distanceBetween(0, 0, 3, 4), 5);
    EXPECT_EQ(distanceBetween(3, 4, 0, 0), 5);
    EXPECT_EQ(distanceBetween(61, 518, 85, 488), 38);  // sqrt(1476) = 38.42
    EXPECT_EQ(distanceBetween(61, 518, 82, 445), 75);  // sqrt(5770) = 75.96
    EXPECT_EQ(distanceBetween(7, 7, 7, 7), 0);
}

struct TurnCase {
    int distance;
    int degrees;
    IntPoint expected;
};

TEST(Geometry, PointAtTurnsAboutTheOriginAndTruncatesTowardZero) {
    const TurnCase cases[] = {
        {38, 51, {84, 489}},   // 23.91 right, 29.53 up
        {75, 73, {82, 447}},   // 21.93 right, 71.72 up
        {23, 333, {81, 528}},  // 20.49 right, 10.44 down
        {39, 131, {36, 489}},  // 25.59 left: truncated to 25, not floored to 26
        {10, 0, {71, 518}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " at " << c.degrees);
        const IntPoint point = pointAt(61, 518, c.distance, c.degrees);
        EXPECT_EQ(point.x, c.expected.x);
        EXPECT_EQ(point.y, c.expected.y);
    }
}

TEST(Geometry, ScreenRadiansTurnTheOtherWay) {
    EXPECT_DOUBLE_EQ(screenRadians(90), -90 * 0.017453292);
    EXPECT_DOUBLE_EQ(screenRadians(320), -320 * 0.017453292);
}

}  // namespace

namespace {

constexpr float kDegree = 0.017453292f;

float floatAfter(float value) { return std::nextafter(value, std::numeric_limits<float>::infinity()); }

// The float nearest to a long double worked out by the C library's long
// double functions, which carry 11 bits more than a double. Fails when the
// value lies so near the middle of two floats that those bits cannot settle it.
float nearestFloat(long double exact) {
    const float nearest = static_cast<float>(exact);
    const long double step = static_cast<long double>(floatAfter(std::fabs(nearest))) - std::fabs(nearest);
    const long double offMiddle = 0.5L - std::fabs(exact - nearest) / step;
    EXPECT_GT(offMiddle, 1e-9L) << "too near a tie to decide: " << static_cast<double>(exact);
    return nearest;
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every whole degree that a turn, an aim, a ring or a tumbling arrow can reach
// (a tumble adds 4 a frame to at most 360 for a few hundred frames), and more.
TEST(Geometry, SineAndCosineOfWholeDegreesAreTheNearestFloats) {
    for (int degrees = -3600; degrees <= 36000; ++degrees) {
        const long double radians = static_cast<float>(degrees) * kDegree;
        ASSERT_EQ(bitsOf(sineOf(degrees)), bitsOf(nearestFloat(std::sin(radians)))) << "sin " << degrees;
        ASSERT_EQ(bitsOf(cosineOf(degrees)), bitsOf(nearestFloat(std::cos(radians)))) << "cos " << degrees;
    }
}

TEST(Geometry, SineOfThirteenDegreesIsTheNearestFloatNotGlibcs) {
    EXPECT_EQ(bitsOf(sineOf(13)), 0x3e665991u);  // glibc's sinf gives 3e665992
    EXPECT_EQ(bitsOf(sineOf(90)), bitsOf(1.0f));
    EXPECT_EQ(bitsOf(cosineOf(0)), bitsOf(1.0f));
}

int exactWholeDegrees(float slope) {
    const float radians = nearestFloat(std::atan(static_cast<long double>(slope)));
    return static_cast<int>(radians * kDegreesPerRadian);
}

// The exact rule is monotonic in the slope (each rounding is), and so is the
// game's table: they agree everywhere when every step of the exact rule lies
// where the table puts it. Each step is found by bisection over all floats.
TEST(Geometry, WholeDegreesOfEverySlopeAreTheExactRules) {
    const float largest = std::numeric_limits<float>::max();
    ASSERT_EQ(wholeDegreesOfSlope(largest), exactWholeDegrees(largest));
    for (int degrees = 1; degrees <= exactWholeDegrees(largest); ++degrees) {
        std::uint32_t low = 0;
        std::uint32_t high = bitsOf(largest);
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            float slope;
            std::memcpy(&slope, &middle, sizeof slope);
            if (exactWholeDegrees(slope) >= degrees) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        float step;
        std::memcpy(&step, &low, sizeof step);
        const float below = std::nextafter(step, 0.0f);
        SCOPED_TRACE(testing::Message() << degrees << " degrees from slope " << step);
        EXPECT_EQ(exactWholeDegrees(step), degrees);
        EXPECT_EQ(wholeDegreesOfSlope(step), degrees);
        EXPECT_EQ(wholeDegreesOfSlope(below), degrees - 1);
        EXPECT_EQ(wholeDegreesOfSlope(-step), -degrees);
        EXPECT_EQ(wholeDegreesOfSlope(-below), 1 - degrees);
    }
}

}  // namespace
