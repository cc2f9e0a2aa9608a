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
