/*
 * The calls here leave the archer passed in untouched, and bowInput always returns false.
 */
#include "play/archer.h"

void resetArcher(Archer&) {}
void aimAtMouse(Archer&) {}
void placeHandAtRest(Archer&) {}
void placeHandDrawn(Archer&) {}
void placeString(Archer&) {}
bool bowInput(Archer&) { return false; }
void stepArcher(Archer&) {}
void drawArcher(const Archer&) {}
