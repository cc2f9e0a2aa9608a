/*
 * The ring functions here do nothing: their bodies are empty or return false or 0, whatever they
 * are given.
 */
#include "play/ring.h"

#include "play/arrows.h"

void resetRing(Ring&) {}
void placeRing(Ring&) {}
void placeRimEnds(Ring&) {}
void bounceOffRim(Arrow&, const Ring&) {}
bool passThroughRing(Ring&, Arrow&, int&, bool&) { return false; }
int passPoints(const Ring&) { return 0; }
void drawRingBack(const Ring&) {}
void drawRingFront(const Ring&) {}
void drawRingLevel(const Ring&) {}
