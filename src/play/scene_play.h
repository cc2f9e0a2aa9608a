// The screens inside a game: they share the game's PlayState, which the
// ParentPlay owns, take the frame's hands from it (the player's, or a
// replay's) and tell it what came of the frame; the ParentPlay hands over
// between them.
#pragma once

#include "app/scene.h"
#include "rules/play_input.h"
#include "rules/steps.h"

struct PlayState;

class ScenePlay : public Scene {
public:
    explicit ScenePlay(PlayState* state) : playState(state) {}

    PlayState* playState;              // not owned
    PlayInput frame{};                 // this frame's hands, handed over before each update
    PlayStep step = PlayStep::Stands;  // what came of the last update
};
