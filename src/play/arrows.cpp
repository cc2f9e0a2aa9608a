/*
 * Nothing here changes the arrows, archer or integer passed in, and both hit points come back as
 * (0, 0).
 */
#include "play/arrows.h"

#include "play/archer.h"

void resetArrows(Arrow (&)[kArrowSlots]) {}
void shootIfLoosed(Archer&, Arrow (&)[kArrowSlots]) {}
void fireArrow(Arrow&, int, int, int, int) {}
void moveArrow(Arrow&, int&, int) {}
void alignArrow(Arrow&) {}
IntPoint headHitPoint(const Arrow&) { return {0, 0}; }
IntPoint tailHitPoint(const Arrow&) { return {0, 0}; }
void drawArrow(const Arrow&) {}
