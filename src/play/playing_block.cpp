/*
 * Gives fixed answers: update returns next, handleInput false and arrowHitsBirds 0, while the rest
 * change nothing.
 */
#include "play/playing_block.h"

#include "play/play_state.h"

Scene* PlayingBlock::update() { return next; }
bool PlayingBlock::handleInput() { return false; }
void PlayingBlock::advance(bool) {}
void hitBirds(PlayState&) {}
int arrowHitsBirds(Arrow&, Bird (&)[kBirdSlots], const BirdSpawner&) { return 0; }
