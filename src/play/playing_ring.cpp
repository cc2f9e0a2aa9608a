#include "play/playing_ring.h"

#include "play/play_state.h"

Scene* PlayingRing::update() { return next; }
bool PlayingRing::handleInput() { return false; }
void PlayingRing::advance(bool) {}
