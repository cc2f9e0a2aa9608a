#pragma once

#include "play/birds.h"
#include "play/playing.h"

struct Arrow;

// Block mode in play.
class PlayingBlock : public Playing {
public:
    using Playing::Playing;

private:
    void advance() override;
    bool isOver() const override;
};

// Every active arrow against every falling bird; adds the points to the score.
void hitBirds(PlayState& state);
// The points one arrow scores against the falling birds in this test, doubling
// its combo with each bird it brings down.
int arrowHitsBirds(Arrow& arrow, Bird (&birds)[kBirdSlots], const BirdSpawner& spawner);
