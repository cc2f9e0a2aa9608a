// The screens inside a game: they share the game's PlayState, which the
// ParentPlay owns, and take the frame's hands from it: the player's, or a
// replay's.
#pragma once

#include "app/scene.h"
#include "play/play_input.h"

struct PlayState;

class ScenePlay : public Scene {
public:
    explicit ScenePlay(PlayState* state) : playState(state) {}

    PlayState* playState;  // not owned
    PlayInput frame{};     // this frame's hands, handed over before each update
};
