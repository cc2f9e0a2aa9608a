/*
 * Fires arrows into a fixed set of slots and flies them until they leave the field. shootIfLoosed
 * runs the bow's state machine and fills the first free slot; moveArrow then carries the head by
 * the velocity, and alignArrow lays the tail a fixed length behind it. The active flag alone
 * decides whether a slot is free.
 */
#include "rules/arrows.h"

#include "rules/archer.h"
#include "rules/field.h"

namespace {

constexpr float kGravityPerSecond = 9.8f;  // pixels per frame gained each second of fall
constexpr int kTumbleDegreesPerFrame = 4;
// An arrow flies at 3/7 of the draw strength, truncated to whole pixels per frame.
constexpr int kSpeedNumerator = 3;
constexpr int kSpeedDenominator = 7;

}  // namespace

void resetArrows(Arrow (&arrows)[kArrowSlots]) {
    for (Arrow& arrow : arrows) {
        arrow.headX = 0.0f;
        arrow.headY = 0.0f;
        arrow.tailX = 0.0f;
        arrow.tailY = 0.0f;
        arrow.velX = 0.0f;
        arrow.velY = 0.0f;
        // fireArrow does not set the radius, so this must run before the first shot. The angle,
        // passed and combo fields are left for fireArrow to fill.
        arrow.hitRadius = kArrowHitRadius;
        arrow.aligned = false;
        arrow.canPass = false;
        arrow.active = false;
    }
}

void shootIfLoosed(Archer& archer, Arrow (&arrows)[kArrowSlots], const PlayInput& frame, SoundCues& cues) {
    if (!bowInput(archer, frame)) return;
    for (Arrow& arrow : arrows) {
        if (!arrow.active) {
            fireArrow(arrow, archer.drawStrength, archer.aim, archer.handX, archer.handY);
            break;
        }
    }
    // The string sounds even when every slot is in flight and nothing leaves.
    postCue(cues, SoundCue::Shot);
}

void fireArrow(Arrow& arrow, int strength, int aim, int x, int y) {
    arrow.angle = aim;
    const float cosine = cosineOf(aim);
    const float sine = sineOf(aim);
    // Multiplying first keeps the integer division useful: a full draw of 50 gives 150 / 7 = 21,
    // while a draw of 1 or 2 gives 0 and the arrow simply drops.
    const float speed = static_cast<float>(strength * kSpeedNumerator / kSpeedDenominator);
    const float length = static_cast<float>(kArrowLength);
    arrow.velX = cosine * speed;
    arrow.velY = -(sine * speed);
    arrow.tailX = static_cast<float>(x);
    arrow.tailY = static_cast<float>(y);
    arrow.headX = arrow.tailX + cosine * length;
    arrow.headY = arrow.tailY - sine * length;
    arrow.passed = false;
    arrow.active = true;
    arrow.aligned = true;
    arrow.canPass = true;
    arrow.combo = 1;
}

bool moveArrow(Arrow& arrow) {
    arrow.velY = static_cast<float>(arrow.velY + static_cast<double>(kGravityPerSecond) / kFramesPerSecond);
    arrow.headX += arrow.velX;
    arrow.headY += arrow.velY;
    alignArrow(arrow);
    // Added after the tail is placed, so a tumbling arrow shows the turn in its next move. The
    // angle may grow past 360, which sineOf and cosineOf reduce.
    if (!arrow.aligned) arrow.angle += kTumbleDegreesPerFrame;
    // An arrow beyond the top or left edge stays active, since gravity still brings its tail below
    // the bottom.
    const bool left = arrow.tailY > kScreenHeight || arrow.tailX > kScreenWidth;
    if (left) arrow.active = false;
    return left;
}

void alignArrow(Arrow& arrow) {
    if (arrow.aligned) {
        arrow.angle = angleBetween(static_cast<int>(arrow.tailX), static_cast<int>(arrow.tailY),
                                   static_cast<int>(arrow.headX), static_cast<int>(arrow.headY));
    }
    const float length = static_cast<float>(kArrowLength);
    arrow.tailX = arrow.headX - cosineOf(arrow.angle) * length;
    arrow.tailY = arrow.headY + sineOf(arrow.angle) * length;
}

IntPoint headHitPoint(const Arrow& arrow) {
    return {static_cast<int>(arrow.headX) - arrow.hitRadius, static_cast<int>(arrow.headY)};
}

IntPoint tailHitPoint(const Arrow& arrow) {
    return {static_cast<int>(arrow.tailX) - arrow.hitRadius, static_cast<int>(arrow.tailY)};
}
