// A game's frames through the rules: the countdown, play, and the resume
// after a pause. The live game, watching a replay, checking one and the tests
// all step a game with stepGame.
#pragma once

#include "rules/field.h"
#include "rules/play_input.h"

struct PlayState;

// What came of a frame of a game; the screens of a game report the last two
// for the frames in which the rules did not run.
enum class PlayStep {
    Goes,     // the game goes on
    Starts,   // the countdown is over: play begins
    Pauses,   // the player asked for the pause screen
    Ends,     // the game is over: the result screen
    Stands,   // the game stood still: a frame of the pause or the result screen
    Resumes,  // the player went on from the pause screen
};

constexpr unsigned kCountdownFrames = 2 * kFramesPerSecond;  // READY? for two seconds

// One frame of a game: the resume if the last step paused, then a frame of
// the countdown or of play. The frame's sound cues replace the last ones.
PlayStep stepGame(PlayState& state, const PlayInput& frame);
// What a pause leaves behind as the game goes on: a draw whose button came up
// during it ends without a shot, and a countdown begins anew.
void resumeGame(PlayState& state, bool leftDown);

// The frame's rules of each mode: the shot, the flight and the scoring.
void advanceRing(PlayState& state, const PlayInput& frame);
void advanceBlock(PlayState& state, const PlayInput& frame);
bool isOver(const PlayState& state);
