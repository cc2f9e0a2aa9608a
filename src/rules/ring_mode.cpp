#include "rules/play_state.h"
#include "rules/steps.h"

void advanceRing(PlayState& state, const PlayInput& frame) {
    if (state.ringLives > 0) shootIfLoosed(state.archer, state.arrows, frame, state.cues);
    stepArcher(state.archer, frame.mouse);
    for (Arrow& arrow : state.arrows) {
        if (!arrow.active) continue;
        if (moveArrow(arrow)) chargeLeftArrow(arrow, state.ringLives);
        // The ring tests still run for an arrow that has just left the field.
        bounceOffRim(arrow, state.ring, state.cues);
        if (passThroughRing(state.ring, arrow, state.ringLives, state.cleared, state.cues)) {
            state.score += passPoints(state.ring);
            // The ring moves on after every pass but the last.
            if (!state.cleared) placeRing(state.ring, state.chance);
        }
    }
}
