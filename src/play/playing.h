#pragma once

#include "play/game_mode.h"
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
    // The mode's rules, each in its mode's file.
    void advance();  // the frame's shot, flight and scoring
    bool isOver() const;
};

using PlayingRing = Playing<GameMode::Ring>;
using PlayingBlock = Playing<GameMode::Block>;

template <>
void PlayingRing::advance();
template <>
bool PlayingRing::isOver() const;
template <>
void PlayingBlock::advance();
template <>
bool PlayingBlock::isOver() const;
extern template class Playing<GameMode::Ring>;
extern template class Playing<GameMode::Block>;

// The play screen of the game's mode.
ScenePlay* makePlayScreen(PlayState* state);
