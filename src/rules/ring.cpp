/*
 * Places the ring by chance, turns arrows back at its two rim ends and scores those whose tail
 * crosses the axis between them. For each active arrow advanceRing calls bounceOffRim before
 * passThroughRing, so an arrow struck in a frame cannot also score in it. After a pass, passPoints
 * reads the count and bonus just set, and only then does placeRing move the ring, taking its tilt
 * from the new count.
 */
#include "rules/ring.h"

#include "rules/arrows.h"
#include "rules/geometry.h"
#include "rules/play_state.h"

namespace {

constexpr int kRingMinX = 300;
constexpr int kRingSpanX = 350;
constexpr int kRingMinY = 180;
constexpr int kRingSpanY = 220;
constexpr int kUprightTilt = 90;
constexpr int kTiltDropPerLevel = 15;  // degrees the ring leans further each level
constexpr int kTiltSpread = 15;        // random lean within a level
constexpr int kRimRadius = 6;
constexpr int kRingSampleStep = 8;
constexpr int kRingSize = 80;
constexpr int kRingBaseScore = 1;
constexpr int kPassesPerLevel = 5;
constexpr float kBounceSpeedFactor = 0.5f;  // a struck rim sends the arrow back at half speed

// The arrow's tail within reach of one of the sample points along the ring's axis.
bool tailCrossesAxis(const Ring& ring, const Arrow& arrow) {
    IntPoint step = pointAt(0, 0, ring.sampleStep, ring.tilt);
    IntPoint tail = tailHitPoint(arrow);
    int reach = ring.sampleStep + arrow.hitRadius;
    // With a step of 8 and a size of 80, j runs from -3 to 3: seven points, the outer ones about
    // 24 pixels from the centre.
    for (int j = 1 - ring.sampleStep / 2; 2 * ring.sampleStep * (j + 1) < ring.size; ++j) {
        int sampleX = ring.x + j * step.x;
        int sampleY = ring.y + j * step.y;
        if (distanceBetween(tail.x, tail.y, sampleX, sampleY) < reach) return true;
    }
    return false;
}

}  // namespace

void resetRing(Ring& ring, Chance& chance) {
    ring.x = 0;
    ring.y = 0;
    ring.rimX1 = 0;
    ring.rimY1 = 0;
    ring.rimX2 = 0;
    ring.rimY2 = 0;
    ring.rimRadius = kRimRadius;
    ring.sampleStep = kRingSampleStep;
    ring.size = kRingSize;
    ring.baseScore = kRingBaseScore;
    ring.passCount = 0;
    ring.levelBonus = 0;
    ring.passesPerLevel = kPassesPerLevel;
    // Comes last because it divides by passesPerLevel and sets the rim ends from size and
    // rimRadius.
    placeRing(ring, chance);
}

void placeRing(Ring& ring, Chance& chance) {
    // The draws keep the order x, y, tilt: in another order the same seed would give a different
    // game.
    ring.x = kRingMinX + drawUpTo(chance, kRingSpanX);
    ring.y = kRingMinY + drawUpTo(chance, kRingSpanY);
    int level = ring.passCount / ring.passesPerLevel;
    // After 10 passes the level is 2, so the tilt is 60 less the random lean.
    ring.tilt = kUprightTilt - kTiltDropPerLevel * level - drawUpTo(chance, kTiltSpread);
    placeRimEnds(ring);
}

void placeRimEnds(Ring& ring) {
    // 40 - 6 = 34, which puts the outer edge of each rim circle at the ring's half length.
    int half = ring.size / 2 - ring.rimRadius;
    IntPoint first = pointAt(ring.x, ring.y, half, ring.tilt);
    IntPoint second = pointAt(ring.x, ring.y, half, ring.tilt + 180);
    ring.rimX1 = first.x;
    ring.rimY1 = first.y;
    ring.rimX2 = second.x;
    ring.rimY2 = second.y;
}

void bounceOffRim(Arrow& arrow, const Ring& ring, SoundCues& cues) {
    IntPoint hit = headHitPoint(arrow);
    int reach = arrow.hitRadius + ring.rimRadius;
    bool touches = distanceBetween(hit.x, hit.y, ring.rimX1, ring.rimY1) < reach ||
                   distanceBetween(hit.x, hit.y, ring.rimX2, ring.rimY2) < reach;
    // Requiring aligned also keeps an arrow already turned back from being reversed again while it
    // is still within reach.
    if (!touches || !arrow.aligned) return;
    // A bounced arrow tumbles and can no longer score.
    arrow.aligned = false;
    arrow.canPass = false;
    arrow.velX = -arrow.velX * kBounceSpeedFactor;
    arrow.velY = -arrow.velY * kBounceSpeedFactor;
    postCue(cues, SoundCue::Hit1);
}

void chargeLeftArrow(const Arrow& arrow, int& ringLives) {
    if (!arrow.passed) --ringLives;
}

bool passThroughRing(Ring& ring, Arrow& arrow, int& ringLives, bool& cleared, SoundCues& cues) {
    if (!arrow.canPass || !tailCrossesAxis(ring, arrow)) return false;
    // Cleared at once, so an arrow still near the axis in the next frame is not counted twice.
    arrow.canPass = false;
    arrow.passed = true;
    ring.levelBonus = 0;
    postCue(cues, SoundCue::RingPass);
    int finalPass = kRingLevels * ring.passesPerLevel;
    // At 30 passes the count stops, yet a further arrow in the same frame still returns true and
    // earns points.
    if (ring.passCount < finalPass) {
        ++ring.passCount;
        if (ring.passCount % ring.passesPerLevel == 0) {
            // Lives lost by several arrows in one frame can take the count
            // below zero; a level completed then earns no bonus, never a penalty.
            int livesLeft = ringLives > 0 ? ringLives : 0;
            // The tenth pass with 3 lives left gives 2 * 3 = 6.
            ring.levelBonus = ((ring.passCount - 1) / ring.passesPerLevel + 1) * livesLeft;
            ringLives = kRingLives;
            if (ring.passCount == finalPass) {
                cleared = true;
                return true;
            }
            postCue(cues, SoundCue::LevelUp);
        }
    }
    return true;
}

int passPoints(const Ring& ring) {
    // The 1 taken off keeps a completing pass in the level it completes: pass 5 counts as level 1,
    // pass 6 as level 2.
    return ((ring.passCount - 1) / ring.passesPerLevel + 1) * ring.baseScore + ring.levelBonus;
}

int ringLevel(const Ring& ring) { return ring.passCount / ring.passesPerLevel + 1; }

int passesInLevel(const Ring& ring) { return ring.passCount % ring.passesPerLevel; }

bool ringAtLastLevel(const Ring& ring) { return ring.passCount >= (kRingLevels - 1) * ring.passesPerLevel; }
