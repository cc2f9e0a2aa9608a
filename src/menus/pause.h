#pragma once

#include "app/text_button.h"
#include "play/scene_play.h"

// Freezes the game under a dark veil; the music stops and later continues
// where it stopped.
class Pause : public ScenePlay {
public:
    explicit Pause(PlayState* playState);
    ~Pause() override;
    Scene* update() override;

private:
    void process();
    void draw() const;

    TextButton resumeButton;
    TextButton titleButton;
};
