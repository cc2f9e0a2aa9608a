#include "play/geometry.h"

#include <gtest/gtest.h>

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
