#include "play/playing.h"

#include "app/input.h"
#include "menus/game_over.h"
#include "menus/pause.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/playing_block.h"
#include "play/playing_ring.h"

Scene* Playing::update() {
    advance();
    // The end of the game wins over a pause asked for in the same frame, and
    // comes after all the frame's scoring.
    if (isOver()) {
        next = new GameOver(playState);
    } else if (pauseAsked()) {
        next = new Pause(playState);
    }
    drawPlayField(*playState);
    return next;
}

ScenePlay* makePlayScreen(PlayState* state) {
    if (state->mode == GameMode::Ring) return new PlayingRing(state);
    return new PlayingBlock(state);
}
