#pragma once

#include "app/text_button.h"
#include "play/scene_play.h"

// Freezes the game under a dark veil; the music stops and later continues
// where it stopped.
class Pause : public ProcessThenDraw<ScenePlay> {
public:
    explicit Pause(PlayState* playState);
    ~Pause() override;

private:
    void process() override;
    void draw() const override;

    TextButton resumeButton;
    TextButton titleButton;
};

// What a pause leaves behind as the game goes on: a draw whose button came up
// during it ends without a shot.
void resumeAfterPause(PlayState& state, bool leftDown);
