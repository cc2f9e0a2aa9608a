#pragma once

#include "play/birds.h"
#include "play/scene_play.h"

struct Arrow;

// Block mode in play. All its state lives in the PlayState, so a new one made
// on resume continues exactly where the game stood.
class PlayingBlock : public ScenePlay {
public:
    using ScenePlay::ScenePlay;
    Scene* update() override;

private:
    bool handleInput();  // true when a pause is requested
    void advance(bool pauseRequested);
};

// Every active arrow against every falling bird; adds the points to the score.
void hitBirds(PlayState& state);
// The points one arrow scores against the falling birds in this test, doubling
// its combo with each bird it brings down.
int arrowHitsBirds(Arrow& arrow, Bird (&birds)[kBirdSlots], const BirdSpawner& spawner);
