// The ring of ring mode: a tilted hoop that arrows pass through and bounce
// off, moved after each pass, steeper with each level.
#pragma once

#include "rules/chance.h"
#include "rules/sound_cues.h"

struct Arrow;

constexpr int kRingLevels = 6;

struct Ring {
    int x;  // centre
    int y;
    int rimX1;  // rim end in the direction of tilt
    int rimY1;
    int rimX2;  // rim end in the direction tilt + 180
    int rimY2;
    int rimRadius;   // bounce circle around each rim end
    int sampleStep;  // spacing of the pass samples along the axis, and their catch radius
    int size;        // length along the axis
    int tilt;        // degrees of the axis; 90 is upright
    int baseScore;   // points per pass and per level step
    int passCount;   // passes scored this game, up to kRingLevels levels of passes
    int levelBonus;  // bonus of the last pass counted: nonzero when it completed a level
    int passesPerLevel;
};

void resetRing(Ring& ring, Chance& chance);
// A random centre and the tilt of the current level (three draws of chance).
void placeRing(Ring& ring, Chance& chance);
void placeRimEnds(Ring& ring);
// A rim end within reach of an aligned arrow turns it back at half speed.
void bounceOffRim(Arrow& arrow, const Ring& ring, SoundCues& cues);
// An arrow that left the field without passing the ring costs one of ringLives.
void chargeLeftArrow(const Arrow& arrow, int& ringLives);
// True when the arrow passed through the ring in this test; counts the pass,
// completes levels (refilling ringLives) and sets `cleared` after the last.
bool passThroughRing(Ring& ring, Arrow& arrow, int& ringLives, bool& cleared, SoundCues& cues);
// Points of the pass just counted by passThroughRing.
int passPoints(const Ring& ring);
// The ring's level counted from 1, and the passes made in it.
int ringLevel(const Ring& ring);
int passesInLevel(const Ring& ring);
bool ringAtLastLevel(const Ring& ring);
