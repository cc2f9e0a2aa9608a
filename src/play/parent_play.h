// One game, from the countdown to the result screen, seen by the frame loop
// as a single screen that runs sub-screens of its own.
#pragma once

#include "platform/kit.h"
#include "play/game_mode.h"
#include "play/scene_play.h"

class ParentPlay : public Scene {
public:
    // The archer first aims at `mouse`.
    ParentPlay(GameMode mode, kit::Point mouse);
    ~ParentPlay() override;
    Scene* update() override;

private:
    ScenePlay* subScene;   // owned
    PlayState* playState;  // owned
};

// The READY? countdown before play.
class Ready : public ScenePlay {
public:
    explicit Ready(PlayState* playState);
    ~Ready() override;
    Scene* update() override;

private:
    unsigned frames = 0;   // countdown frames counted so far
    bool pausing = false;  // handed over to a pause screen
};
