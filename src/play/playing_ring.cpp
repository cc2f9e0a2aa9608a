#include "play/playing_ring.h"

#include "app/input.h"
#include "menus/game_over.h"
#include "menus/pause.h"
#include "play/play_field.h"
#include "play/play_state.h"

Scene* PlayingRing::update() {
    bool pauseRequested = handleInput();
    advance(pauseRequested);
    drawPlayField(*playState);
    return next;
}

bool PlayingRing::handleInput() {
    PlayState& state = *playState;
    if (state.ringLives > 0) shootIfLoosed(state.archer, state.arrows);
    return pauseAsked();
}

void PlayingRing::advance(bool pauseRequested) {
    PlayState& state = *playState;
    stepArcher(state.archer);
    for (Arrow& arrow : state.arrows) {
        if (!arrow.active) continue;
        if (moveArrow(arrow)) chargeLeftArrow(arrow, state.ringLives);
        // The ring tests still run for an arrow that has just left the field.
        bounceOffRim(arrow, state.ring);
        if (passThroughRing(state.ring, arrow, state.ringLives, state.cleared)) {
            state.score += passPoints(state.ring);
        }
    }
    // The end of the game wins over a pause asked for in the same frame.
    if (state.ringLives <= 0 || state.cleared) {
        next = new GameOver(playState);
    } else if (pauseRequested) {
        next = new Pause(playState);
    }
}
