#pragma once

#include "play/scene_play.h"

// Ring mode in play. All its state lives in the PlayState, so a new one made
// on resume continues exactly where the game stood.
class PlayingRing : public ScenePlay {
public:
    using ScenePlay::ScenePlay;
    Scene* update() override;

private:
    bool handleInput();  // true when a pause is requested
    void advance(bool pauseRequested);
};
