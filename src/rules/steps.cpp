#include "rules/steps.h"

#include "rules/play_state.h"

namespace {

PlayStep countdownStep(PlayState& state, const PlayInput& frame) {
    // Esc and a pad unplugged pause the countdown too; the right button, as
    // ever, only play.
    if (frame.escapePressed || frame.padLost) return PlayStep::Pauses;
    if (state.countdownFrames >= kCountdownFrames) return PlayStep::Starts;
    ++state.countdownFrames;
    return PlayStep::Goes;
}

PlayStep playStep(PlayState& state, const PlayInput& frame) {
    // Before the frame's rules: the draw of the pad that went is let go by
    // the pause, not loosed as an arrow.
    if (frame.padLost) return PlayStep::Pauses;
    if (state.mode == GameMode::Ring) {
        advanceRing(state, frame);
    } else {
        advanceBlock(state, frame);
    }
    // The end of the game wins over a pause asked for in the same frame, and
    // comes after all the frame's scoring.
    if (isOver(state)) return PlayStep::Ends;
    return pauseAsked(frame) ? PlayStep::Pauses : PlayStep::Goes;
}

}  // namespace

PlayStep stepGame(PlayState& state, const PlayInput& frame) {
    state.cues.count = 0;
    // The pause's own frames are not the game's: it goes on as the frame
    // before this one left the button.
    if (state.paused) resumeGame(state, frame.leftWasDown);
    const PlayStep step = state.readying ? countdownStep(state, frame) : playStep(state, frame);
    if (step == PlayStep::Starts) state.readying = false;
    state.paused = step == PlayStep::Pauses;
    return step;
}

void resumeGame(PlayState& state, bool leftDown) {
    if (!leftDown) letGoWithoutShot(state.archer);
    // A game paused in its countdown counts down anew, so that the player is ready again.
    state.countdownFrames = 0;
    state.paused = false;
}

bool isOver(const PlayState& state) {
    if (state.mode == GameMode::Ring) return state.ringLives <= 0 || state.cleared;
    return state.blockLives <= 0;
}
