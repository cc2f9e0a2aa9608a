#include "play/playing.h"

#include "play/game_over.h"
#include "play/pause.h"
#include "play/play_field.h"
#include "play/play_state.h"

template <GameMode mode>
void Playing<mode>::process() {
    const PlayStep step = playStep(*playState, frame);
    if (step == PlayStep::Ends) {
        next = new GameOver(playState);
    } else if (step == PlayStep::Pauses) {
        next = new Pause(playState);
    }
}

template <GameMode mode>
void Playing<mode>::draw() const {
    drawPlayField(*playState);
}

template class Playing<GameMode::Ring>;
template class Playing<GameMode::Block>;

PlayStep playStep(PlayState& state, const PlayInput& frame) {
    // Before the frame's rules: the draw of the pad that went is let go by
    // the pause, not loosed as an arrow.
    if (frame.padLost) return PlayStep::Pauses;
    advance(state, frame);
    // The end of the game wins over a pause asked for in the same frame, and
    // comes after all the frame's scoring.
    if (isOver(state)) return PlayStep::Ends;
    return pauseAsked(frame) ? PlayStep::Pauses : PlayStep::Goes;
}

void advance(PlayState& state, const PlayInput& frame) {
    if (state.mode == GameMode::Ring) {
        advanceRing(state, frame);
    } else {
        advanceBlock(state, frame);
    }
}

bool isOver(const PlayState& state) {
    if (state.mode == GameMode::Ring) return state.ringLives <= 0 || state.cleared;
    return state.blockLives <= 0;
}

ScenePlay* makePlayScreen(PlayState* state) {
    if (state->mode == GameMode::Ring) return new PlayingRing(state);
    return new PlayingBlock(state);
}
