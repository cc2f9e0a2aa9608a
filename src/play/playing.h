#pragma once

#include "play/scene_play.h"

// A game in play: a frame of the rules and the sounds it posted, then the
// picture. All its state lives in the PlayState, so a new one made on resume
// continues exactly where the game stood.
class Playing final : public ProcessThenDraw<ScenePlay> {
public:
    using ProcessThenDraw::ProcessThenDraw;

private:
    void process() override;
    void draw() const override;
};
