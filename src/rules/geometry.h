// Whole-degree directions and whole-pixel distances shared by every play rule.
//
// Angles are degrees counter-clockwise on screen from the rightward direction
// (0 right, 90 up); a direction a and a length d give the offset
// (d cos a, -d sin a). The single-precision arithmetic and the truncation
// toward zero are part of the rules: the game's geometry depends on them.
#pragma once

// The rules turn in single precision; drawn images turn by the same digits in double.
constexpr double kRadiansPerDegreeForDrawing = 0.017453292;
constexpr float kRadiansPerDegree = static_cast<float>(kRadiansPerDegreeForDrawing);
constexpr float kDegreesPerRadian = 57.29578f;

// The sine and cosine of `degrees` turned into single-precision radians,
// rounded to the nearest single-precision value: the same on every platform.
float sineOf(int degrees);
float cosineOf(int degrees);
// atan(slope) rounded to single precision, times kDegreesPerRadian in single
// precision, truncated toward zero: the same on every platform.
int wholeDegreesOfSlope(float slope);

// Direction from point 1 to point 2 in whole degrees, 0..360 (360 is a hair
// below the rightward axis). Coinciding points give 0.
int angleBetween(int x1, int y1, int x2, int y2);
// Distance between the points, truncated.
int distanceBetween(int x1, int y1, int x2, int y2);

struct IntPoint {
    int x;
    int y;
};

// The point at `distance` from (originX, originY) in the direction `degrees`,
// each offset truncated toward zero.
IntPoint pointAt(int originX, int originY, int distance, int degrees);
// The kit's clockwise radians for a counter-clockwise turn by `degrees`.
double screenRadians(int degrees);
