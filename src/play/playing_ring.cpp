#include "play/play_state.h"
#include "play/playing.h"

void advanceRing(PlayState& state, const PlayInput& frame) {
    if (state.ringLives > 0) shootIfLoosed(state.archer, state.arrows, frame);
    stepArcher(state.archer, frame.mouse);
    for (Arrow& arrow : state.arrows) {
        if (!arrow.active) continue;
        if (moveArrow(arrow)) chargeLeftArrow(arrow, state.ringLives);
        // The ring tests still run for an arrow that has just left the field.
        bounceOffRim(arrow, state.ring);
        if (passThroughRing(state.ring, arrow, state.ringLives, state.cleared)) {
            state.score += passPoints(state.ring);
        }
    }
}
