// Arrows: launched from the nock point, falling under gravity, turning with
// their path, gone when the tail passes the bottom or the right edge.
#pragma once

#include "rules/geometry.h"
#include "rules/sound_cues.h"

struct Archer;
struct PlayInput;

constexpr int kArrowSlots = 15;
constexpr int kArrowHitRadius = 4;
// Pixels from nock to tip: the arrow picture's width.
constexpr int kArrowLength = 48;

struct Arrow {
    float headX;  // tip
    float headY;
    float tailX;  // nock end, where the image is anchored
    float tailY;
    float velX;        // pixels per frame
    float velY;        // pixels per frame, downwards positive
    int angle;         // degrees from tail to head
    int hitRadius;     // radius of the hit circle
    bool aligned;      // the direction follows the flight; false once bounced: it tumbles
    bool canPass;      // may still pass through the ring
    bool passed;       // has passed through the ring
    bool active;       // the slot holds an arrow in flight
    int combo;         // bird-hit multiplier: 1 at firing, doubled by each bird hit
};

// Every slot empty, as a new game starts.
void resetArrows(Arrow (&arrows)[kArrowSlots]);
// The shooting step of both play modes: when the bow looses, the first free
// slot is fired and the shot sounds (also when every slot is in flight).
void shootIfLoosed(Archer& archer, Arrow (&arrows)[kArrowSlots], const PlayInput& frame, SoundCues& cues);
void fireArrow(Arrow& arrow, int strength, int aim, int x, int y);
// One frame of flight; true when the arrow left the field in it.
bool moveArrow(Arrow& arrow);
// Points the arrow along its latest step and drags the tail behind the head.
void alignArrow(Arrow& arrow);
// Where hit tests measure from: hitRadius left of the tip's whole-pixel position.
IntPoint headHitPoint(const Arrow& arrow);
// The same offset from the tail, for the ring's pass test.
IntPoint tailHitPoint(const Arrow& arrow);
