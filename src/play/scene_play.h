// The screens inside a game: they share the game's PlayState, which the
// ParentPlay owns.
#pragma once

#include "app/scene.h"

struct PlayState;

class ScenePlay : public Scene {
public:
    explicit ScenePlay(PlayState* state) : playState(state) {}

    PlayState* playState;  // not owned
};
