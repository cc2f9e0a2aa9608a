/*
 * Converts between screen points, whose y grows downward, and whole degrees counted
 * counter-clockwise from rightward, dropping fractions on the way.
 */
#include "play/geometry.h"

#include <cmath>
#include <cstdint>

int angleBetween(int x1, int y1, int x2, int y2) {
    // Wide differences: points far outside the field must not overflow.
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y2;  // up is positive
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    if (dx == 0) {
        if (dy > 0) return 90;
        if (dy < 0) return 270;
        return 0;  // coinciding points: no direction, take the rightward one
    }
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    const int degrees = static_cast<int>(std::atan(slope) * kDegreesPerRadian);
    // The arctangent covers only the right half, so leftward directions turn half round: dx -10,
    // dy -20 gives slope 2, 63 degrees, then 243.
    if (dx < 0) return degrees + 180;
    // A drop of under one degree truncates to 0 and returns 360, so both 0 and 360 can mean
    // rightward.
    if (dy < 0) return degrees + 360;
    return degrees;
}

int distanceBetween(int x1, int y1, int x2, int y2) {
    const double dx = static_cast<double>(static_cast<std::int64_t>(x2) - x1);
    const double dy = static_cast<double>(static_cast<std::int64_t>(y2) - y1);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

IntPoint pointAt(int originX, int originY, int distance, int degrees) {
    const float radians = static_cast<float>(degrees) * kRadiansPerDegree;
    const float length = static_cast<float>(distance);
    const float offsetX = std::cos(radians) * length;
    const float offsetY = -(std::sin(radians) * length);
    // Each offset is cut toward zero before the origin is added, so rounding pulls toward the
    // origin on every side.
    return {originX + static_cast<int>(offsetX), originY + static_cast<int>(offsetY)};
}

double screenRadians(int degrees) { return -static_cast<double>(degrees) * kRadiansPerDegreeForDrawing; }
