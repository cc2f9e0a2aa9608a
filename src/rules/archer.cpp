/*
 * Keeps the archer's geometry and the bow's state from frame to frame. resetArcher measures the
 * hand and string ends once as distance and angle about the pivot; the placing functions turn
 * those measures by the current aim, so rounding does not add up over frames. In a frame bowInput
 * comes first and changes the state on the left button, then stepArcher advances the draw or
 * cooldown and aims again from the hand.
 */
#include "rules/archer.h"

#include "rules/geometry.h"

namespace {

// Offsets of the archer's fixed points from the body image's top-left corner
// and the ground line its feet stand on.
constexpr int kGroundY = 550;
// The X values serve directly as field positions, while the Down values are added to bodyY, which
// is 550 - 105 = 445. The pivot thus lies at (61, 518).
constexpr int kBodyX = 40;
constexpr int kRestHandX = 85;
constexpr int kRestHandDown = 43;
constexpr int kPivotX = 61;
constexpr int kPivotDown = 73;
constexpr int kStringX = 82;
constexpr int kStringBottomDown = 84;

constexpr int kAimUpLimit = 85;     // degrees above the rightward axis
constexpr int kAimDownLimit = 320;  // below it, counted on round past 180

void placeHand(Archer& archer, IntPoint hand) {
    archer.handX = hand.x;
    archer.handY = hand.y;
}

IntPoint turnAboutPivot(const Archer& archer, int distance, int degrees) {
    return pointAt(archer.pivotX, archer.pivotY, distance, degrees % 360);
}

}  // namespace

void resetArcher(Archer& archer, kit::Point mouse) {
    archer.bodyX = kBodyX;
    archer.bodyY = kGroundY - kArcherBodyHeight;
    archer.restHandX = kRestHandX;
    archer.restHandY = archer.bodyY + kRestHandDown;
    archer.handX = archer.restHandX;
    archer.handY = archer.restHandY;
    archer.pivotX = kPivotX;
    archer.pivotY = archer.bodyY + kPivotDown;
    archer.stringTopX = kStringX;
    archer.stringTopY = archer.bodyY;
    archer.stringBottomX = kStringX;
    archer.stringBottomY = archer.bodyY + kStringBottomDown;

    aimAtMouse(archer, mouse);

    // Measured while hand and string still stand at their aim-0 places, which the calls below
    // overwrite. The hand, 24 right of the pivot and 30 above it, gets distance 38 and angle 51,
    // both truncated.
    archer.handDist = distanceBetween(archer.pivotX, archer.pivotY, archer.handX, archer.handY);
    archer.stringTopDist = distanceBetween(archer.pivotX, archer.pivotY, archer.stringTopX, archer.stringTopY);
    archer.stringBottomDist = distanceBetween(archer.pivotX, archer.pivotY, archer.stringBottomX, archer.stringBottomY);
    archer.handAngle = angleBetween(archer.pivotX, archer.pivotY, archer.handX, archer.handY);
    archer.stringTopAngle = angleBetween(archer.pivotX, archer.pivotY, archer.stringTopX, archer.stringTopY);
    archer.stringBottomAngle = angleBetween(archer.pivotX, archer.pivotY, archer.stringBottomX, archer.stringBottomY);

    archer.drawStrength = 0;
    archer.cooldown = 0;
    archer.bowState = BowState::Idle;

    placeHandAtRest(archer);
    aimAtMouse(archer, mouse);
    placeString(archer);
}

void aimAtMouse(Archer& archer, kit::Point mouse) {
    const int direction = angleBetween(archer.handX, archer.handY, mouse.x, mouse.y);
    // Directions outside the arc go to the limit on their side, split at 180: 120 becomes 85, 200
    // becomes 320.
    if (direction > kAimUpLimit && direction <= 180) {
        archer.aim = kAimUpLimit;
    } else if (direction > 180 && direction < kAimDownLimit) {
        archer.aim = kAimDownLimit;
    } else {
        archer.aim = direction;
    }
}

void placeHandAtRest(Archer& archer) {
    placeHand(archer, turnAboutPivot(archer, archer.handDist, archer.aim + archer.handAngle));
}

void placeHandDrawn(Archer& archer) {
    // The string is pulled straight back from the rest point, then the whole
    // bow turns with the aim.
    const int pulledX = archer.restHandX - archer.drawStrength;
    const int pulledY = archer.restHandY;
    // At full draw the pulled point is (35, 488), which gives distance 39 and direction 131 before
    // the aim is added.
    const int distance = distanceBetween(archer.pivotX, archer.pivotY, pulledX, pulledY);
    const int direction = angleBetween(archer.pivotX, archer.pivotY, pulledX, pulledY);
    placeHand(archer, turnAboutPivot(archer, distance, direction + archer.aim));
}

void placeString(Archer& archer) {
    const IntPoint top = turnAboutPivot(archer, archer.stringTopDist, archer.stringTopAngle + archer.aim);
    const IntPoint bottom = turnAboutPivot(archer, archer.stringBottomDist, archer.stringBottomAngle + archer.aim);
    archer.stringTopX = top.x;
    archer.stringTopY = top.y;
    archer.stringBottomX = bottom.x;
    archer.stringBottomY = bottom.y;
}

bool bowInput(Archer& archer, const PlayInput& frame) {
    const InputPhase left = leftButtonPhase(frame);
    switch (archer.bowState) {
        case BowState::Idle:
            // Held counts too, so a button kept down through the cooldown starts the next draw.
            if (left == InputPhase::JustPressed || left == InputPhase::Held) {
                archer.bowState = BowState::Drawing;
            }
            return false;
        case BowState::Drawing:
            if (left == InputPhase::JustReleased) {
                archer.bowState = BowState::Released;
                // drawStrength stays as it is, because shootIfLoosed reads it after this returns;
                // the step back to Idle clears it.
                archer.cooldown = kBowCooldownFrames;
                return true;
            }
            return false;
        case BowState::Released:
            // stepArcher already counts in the frame of the release, so a cooldown of 10 is used
            // up after ten steps and the next call here goes idle.
            if (archer.cooldown <= 0) {
                archer.bowState = BowState::Idle;
                archer.drawStrength = 0;
            }
            return false;
    }
    return false;
}

void letGoWithoutShot(Archer& archer) {
    if (archer.bowState != BowState::Drawing) return;
    archer.bowState = BowState::Idle;
    archer.drawStrength = 0;
    placeHandAtRest(archer);
    placeString(archer);
}

void stepArcher(Archer& archer, kit::Point mouse) {
    switch (archer.bowState) {
        case BowState::Idle:
            placeHandAtRest(archer);
            break;
        case BowState::Drawing:
            if (archer.drawStrength < kMaxDrawStrength) ++archer.drawStrength;
            placeHandDrawn(archer);
            break;
        case BowState::Released:
            // The hand stays where the release left it until the bow is idle.
            if (archer.cooldown > 0) --archer.cooldown;
            break;
    }
    // An idle or drawn hand was placed above with the previous frame's aim; the new aim is
    // measured from the hand and turns the string at once.
    aimAtMouse(archer, mouse);
    placeString(archer);
}
