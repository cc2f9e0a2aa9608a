#include "play/play_state.h"

void initPlayState(PlayState& state, GameMode mode) {
    resetArcher(state.archer);
    resetArrows(state.arrows);
    resetBirds(state.birds, state.spawner);
    resetRing(state.ring);
    state.score = 0;
    state.mode = mode;
    state.cleared = false;
    state.blockLives = kBlockLives;
    state.readying = true;
    state.ringLives = kRingLives;
}
