#include "platform/kit_aim.h"

#include <algorithm>
#include <cmath>

namespace kit::aim {

namespace {

// Pads rest a little off the centre, and wear further off it with age.
constexpr double kDeadZone = 0.15;
// Near the centre a stick's direction is noise: the right stick points only
// when pushed at least this far.
constexpr double kPointingPush = 0.5;
constexpr double kStickReach = 32767.0;

// A stick's position as -1..1 on each axis.
Spot stickSpot(int x, int y) {
    return {std::clamp(x / kStickReach, -1.0, 1.0), std::clamp(y / kStickReach, -1.0, 1.0)};
}

double lengthOf(Spot spot) { return std::hypot(spot.x, spot.y); }

Spot insidePicture(Spot spot, Size picture) {
    return {std::clamp(spot.x, 0.0, picture.width - 1.0), std::clamp(spot.y, 0.0, picture.height - 1.0)};
}

// The point `reach` from `centre` in `direction`, or where that ray leaves
// the picture: on the edge, still in the stick's direction.
Spot alongRay(Spot centre, Spot direction, double reach, Size picture) {
    Spot spot = {centre.x + direction.x * reach, centre.y + direction.y * reach};
    auto backToX = [&](double edge) { spot = {edge, centre.y + direction.y * (edge - centre.x) / direction.x}; };
    auto backToY = [&](double edge) { spot = {centre.x + direction.x * (edge - centre.y) / direction.y, edge}; };
    if (spot.x > picture.width - 1.0) backToX(picture.width - 1.0);
    if (spot.x < 0.0) backToX(0.0);
    if (spot.y > picture.height - 1.0) backToY(picture.height - 1.0);
    if (spot.y < 0.0) backToY(0.0);
    return spot;
}

}  // namespace

double stickResponse(double deflection) {
    if (deflection <= kDeadZone) return 0.0;
    double push = std::min(1.0, (deflection - kDeadZone) / (1.0 - kDeadZone));
    return push * push;
}

bool pastDeadZone(int x, int y) { return lengthOf(stickSpot(x, y)) > kDeadZone; }

void moveMouse(Aim& aim, Spot from, Spot to) {
    if (aim.padOwns) {
        aim.padOwns = false;
        aim.gap = {aim.padSpot.x - from.x, aim.padSpot.y - from.y};
    }
    double gapLength = lengthOf(aim.gap);
    if (gapLength == 0.0) return;
    double closed = std::min(gapLength, lengthOf({to.x - from.x, to.y - from.y}) / 2.0);
    double kept = (gapLength - closed) / gapLength;
    aim.gap = {aim.gap.x * kept, aim.gap.y * kept};
}

void stepPad(Aim& aim, const PadSticks& sticks, Spot pointer, Size picture) {
    Spot spot = aim.padOwns ? aim.padSpot : Spot{pointer.x + aim.gap.x, pointer.y + aim.gap.y};
    bool moved = false;

    Spot right = stickSpot(sticks.rightX, sticks.rightY);
    double pointing = lengthOf(right);
    if (pointing >= kPointingPush) {
        Spot direction = {right.x / pointing, right.y / pointing};
        spot = alongRay(insidePicture(aim.centre, picture), direction, kRightStickReach, picture);
        moved = true;
    }

    Spot left = stickSpot(sticks.leftX, sticks.leftY);
    double deflection = lengthOf(left);
    double speed = kFullPushPixelsPerFrame * stickResponse(deflection);
    if (speed > 0.0) {
        spot.x += left.x / deflection * speed;
        spot.y += left.y / deflection * speed;
        moved = true;
    }

    if (sticks.dpadX != 0 || sticks.dpadY != 0) {
        spot.x += std::clamp(sticks.dpadX, -1, 1);
        spot.y += std::clamp(sticks.dpadY, -1, 1);
        moved = true;
    }

    if (!moved) return;
    aim.padOwns = true;
    aim.padSpot = insidePicture(spot, picture);
}

Point aimPoint(const Aim& aim, Spot pointer) {
    Spot spot = aim.padOwns ? aim.padSpot : Spot{pointer.x + aim.gap.x, pointer.y + aim.gap.y};
    return {static_cast<int>(std::floor(spot.x)), static_cast<int>(std::floor(spot.y))};
}

}  // namespace kit::aim
