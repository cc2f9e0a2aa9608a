#pragma once

#include "app/text_button.h"
#include "play/scene_play.h"

// Freezes the game under a dark veil; the game goes on from where it stood,
// or the player leaves it for the title.
class Pause : public ProcessThenDraw<ScenePlay> {
public:
    explicit Pause(PlayState* playState);

private:
    void process() override;
    void draw() const override;

    TextButton resumeButton;
    TextButton titleButton;
};
