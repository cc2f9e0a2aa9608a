#include "app/input.h"
#include "play/play_state.h"
#include "play/playing.h"

template <>
void PlayingRing::advance() {
    PlayState& state = *playState;
    if (state.ringLives > 0) shootIfLoosed(state.archer, state.arrows);
    stepArcher(state.archer, input.current.mouse);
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

template <>
bool PlayingRing::isOver() const {
    return playState->ringLives <= 0 || playState->cleared;
}
