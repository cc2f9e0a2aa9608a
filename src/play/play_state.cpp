/*
 * Sets up a game with empty score, full lives and the countdown running; the mouse and the table's
 * picture sizes reach the pieces through their resets.
 */
#include "play/play_state.h"

void initPlayState(PlayState& state, GameMode mode, const AssetTable& table, kit::Point mouse) {
    resetArcher(state.archer, table, mouse);
    resetArrows(state.arrows, table.imgArrow);
    resetBirds(state.birds, state.spawner, table);
    resetRing(state.ring);
    state.score = 0;
    state.mode = mode;
    state.cleared = false;
    state.blockLives = kBlockLives;
    state.readying = true;
    state.ringLives = kRingLives;
    state.watched = false;
}
