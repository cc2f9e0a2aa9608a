// The archer at the lower left: a body, an arm that turns about the shoulder
// to point at the mouse, and the bow drawn by holding the left button.
#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "rules/play_input.h"

enum class BowState : std::int32_t {
    Idle = 0,      // at rest
    Drawing = 1,   // left button down, string being pulled
    Released = 2,  // arrow just loosed, cooldown running
};

constexpr int kMaxDrawStrength = 50;  // pixels the string can be pulled back
constexpr int kBowCooldownFrames = 10;
// Pixels: the body picture's height, which stands the archer on the ground.
constexpr int kArcherBodyHeight = 105;

struct Archer {
    int bodyX;      // left edge of the body image
    int bodyY;      // top edge of the body image
    int restHandX;  // nock point at aim 0, bow not drawn
    int restHandY;
    int handX;  // nock point: centre of the hand, anchor of the nocked arrow, start of every shot
    int handY;
    int pivotX;  // shoulder about which arm, hand and string turn
    int pivotY;
    int stringTopX;
    int stringTopY;
    int stringBottomX;
    int stringBottomY;
    int stringTopDist;      // radius of the upper string end about the shoulder
    int stringBottomDist;   // radius of the lower string end
    int handDist;           // radius of the nock point at rest
    int stringTopAngle;     // degrees of the upper string end at aim 0
    int stringBottomAngle;  // degrees of the lower string end at aim 0
    int handAngle;          // degrees of the nock point at rest at aim 0
    int aim;                // degrees, 0..kAimUpLimit or kAimDownLimit..360
    int drawStrength;       // pixels pulled back, 0..kMaxDrawStrength
    int cooldown;           // frames before a released bow is idle again
    BowState bowState;
};

// The archer at rest, aiming at the mouse.
void resetArcher(Archer& archer, kit::Point mouse);
// Aims from the nock point at the mouse, within kAimUpLimit and kAimDownLimit.
void aimAtMouse(Archer& archer, kit::Point mouse);
void placeHandAtRest(Archer& archer);
void placeHandDrawn(Archer& archer);
void placeString(Archer& archer);
// The bow's state machine on the left button, one transition per call; true
// when an arrow is to be loosed now.
bool bowInput(Archer& archer, const PlayInput& frame);
// A draw whose button came up while the game stood still ends without a
// shot: the bow goes back to rest.
void letGoWithoutShot(Archer& archer);
// The per-frame step after bowInput: draw, cooldown, aim, string.
void stepArcher(Archer& archer, kit::Point mouse);
