#include "play/birds.h"

void resetBirds(Bird (&)[kBirdSlots], BirdSpawner&) {}
void startBird(Bird&, const ImageEntry*, int, int, int) {}
void updateBird(Bird&, int&) {}
void spawnBird(Bird (&)[kBirdSlots], BirdSpawner&) {}
void drawBird(const Bird&) {}
void drawBirds(const Bird (&)[kBirdSlots], const BirdSpawner&) {}
