// The one aim point that the game reads as the mouse, shared by the mouse and
// the pads: whichever moved last owns it, and the other takes it on from
// where it stands, so the bow never jumps. No SDL here: the SDL kit and the
// logic tests' fake kit both make the game's point with it.
#pragma once

#include "platform/kit.h"

namespace kit::aim {

// A place in game pixels, kept finer than a pixel so that a slow stick adds up.
struct Spot {
    double x;
    double y;
};

// One pad's sticks and D-pad as read this frame. Sticks run from -32768 to
// 32767, y downwards; the D-pad is -1, 0 or 1 on each axis.
struct PadSticks {
    int leftX = 0;
    int leftY = 0;
    int rightX = 0;
    int rightY = 0;
    int dpadX = 0;
    int dpadY = 0;
};

struct Aim {
    bool padOwns = false;
    Spot padSpot = {0, 0};     // the point while a pad owns it
    Spot gap = {0, 0};         // from the mouse pointer to the point, left by a pad
    Spot centre = {400, 300};  // the right stick turns the point about this
};

// The left stick's fraction of a full push, past its dead zone, that its
// point moves by: the square of the push, so that a small push aims finely.
// Deflection 0 to 1 of the stick's reach (more is a full push).
double stickResponse(double deflection);
// Whether a stick at (x, y) is pushed past its dead zone.
bool pastDeadZone(int x, int y);
// How far the left stick moves the point in one frame at a full push: across
// the 800-pixel field in about a second at 60 frames.
constexpr double kFullPushPixelsPerFrame = 800.0 / 60.0;
// The right stick places the point this far from the centre, in its direction.
constexpr double kRightStickReach = 200.0;

// The mouse pointer went from `from` to `to`, game pixels: the mouse owns the
// point again. A gap left by a pad closes as the mouse moves, by half of each
// move, so the point follows the hand at once and meets the pointer soon.
void moveMouse(Aim& aim, Spot from, Spot to);
// One frame of one pad's sticks, with the mouse pointer at `pointer`: a pad
// that moves the point owns it, and it never leaves the picture.
void stepPad(Aim& aim, const PadSticks& sticks, Spot pointer, Size picture);
// The point the game is given.
Point aimPoint(const Aim& aim, Spot pointer);

}  // namespace kit::aim
