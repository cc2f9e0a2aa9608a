#pragma once

#include "play/game_mode.h"
#include "play/play_input.h"
#include "play/scene_play.h"

// A game in play: the mode's rules for the frame, then the game's end or a
// pause, then the picture. All its state lives in the PlayState, so a new one
// made on resume continues exactly where the game stood.
template <GameMode mode>
class Playing final : public ProcessThenDraw<ScenePlay> {
public:
    using ProcessThenDraw::ProcessThenDraw;

private:
    void process() override;
    void draw() const override;
};

using PlayingRing = Playing<GameMode::Ring>;
using PlayingBlock = Playing<GameMode::Block>;

extern template class Playing<GameMode::Ring>;
extern template class Playing<GameMode::Block>;

// What comes of a frame of a game on its way.
enum class PlayStep {
    Goes,    // the game goes on
    Starts,  // the countdown is over: play begins
    Pauses,  // the player asked for the pause screen
    Ends,    // the game is over: the result screen
};

// One frame of the countdown, and one frame of play: the steps that the
// screens of a game, a replay being checked and the tests all run.
PlayStep countdownStep(unsigned& frames, const PlayInput& frame);
PlayStep playStep(PlayState& state, const PlayInput& frame);

// The frame's rules of the game's mode: the shot, the flight and the scoring,
// each mode's in its own file.
void advance(PlayState& state, const PlayInput& frame);
void advanceRing(PlayState& state, const PlayInput& frame);
void advanceBlock(PlayState& state, const PlayInput& frame);
bool isOver(const PlayState& state);

// The play screen of the game's mode.
ScenePlay* makePlayScreen(PlayState* state);
