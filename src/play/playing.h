#pragma once

#include "play/scene_play.h"

// A game in play, in either mode: the mode's rules for the frame, then the
// game's end or a pause, then the picture. All its state lives in the
// PlayState, so a new one made on resume continues exactly where the game stood.
class Playing : public ScenePlay {
public:
    using ScenePlay::ScenePlay;
    Scene* update() final;

private:
    // The frame's rules in the mode's order: the shot, the flight, the scoring.
    virtual void advance() = 0;
    virtual bool isOver() const = 0;
};

// The play screen of the game's mode.
ScenePlay* makePlayScreen(PlayState* state);
