/*
 * Brings a PlayState to the start of a new game, overwriting whatever game it held.
 */
#include "rules/play_state.h"

void initPlayState(PlayState& state, GameMode mode, kit::Point mouse, std::uint32_t seed) {
    state.chance = chanceFromSeed(seed);
    state.cues.count = 0;
    resetArcher(state.archer, mouse);
    resetArrows(state.arrows);
    resetBirds(state.birds, state.spawner);
    // Draws from chance, so the seeding above has to come first.
    resetRing(state.ring, state.chance);
    state.score = 0;
    state.mode = mode;
    state.cleared = false;
    state.blockLives = kBlockLives;
    state.readying = true;
    state.countdownFrames = 0;
    state.paused = false;
    state.ringLives = kRingLives;
    state.watched = false;
}
