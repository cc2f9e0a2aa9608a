// The crows and hawks of block mode and the spawner whose pace rises with
// the number of birds started.
#pragma once

#include <cstdint>

#include "app/assets.h"

constexpr int kBirdSlots = 100;

enum class BirdState : std::int32_t {
    Free = 0,     // slot empty
    Falling = 1,  // falls and can be hit
    Hit = 2,      // spins, shrinks and rises, then is gone
};

struct Bird {
    int x;  // centre
    int y;
    int radius;               // hit radius, spawn offset and bottom margin
    int dx;                   // pixels per frame
    int dy;                   // pixels per frame: 1 crow, 2 hawk
    ImageEntry animCells[4];  // the flight cycle: cells 0, 1, 2, 1
    ImageEntry hitCell;       // cell 3, shown while hit
    int timer;                // frames since started or hit
    int animStep;             // flight animation step, one every kFramesPerFlap frames
    int comboShown;           // the hitting arrow's combo at the hit
    BirdState state;
};

struct BirdSpawner {
    int kindSpeed[2];                // falling speed of a crow (kind 0) and a hawk (kind 1)
    const ImageEntry* kindCells[2];  // the kind's four image cells
    int spawnDelay;                  // frames before the next spawn attempt
    int hitScore;                    // points per bird before the combo factor
    int difficulty;                  // 0..kMaxDifficulty; the level shown is difficulty / kLevelSpan + 1
    int lateSpawns;                  // birds started since the last level step, from kLateDifficulty on
};

void resetBirds(Bird (&birds)[kBirdSlots], BirdSpawner& spawner, const AssetTable& table);
void startBird(Bird& bird, const ImageEntry* cells, int speed, int spawnX, int spawnY);
// One frame of one bird; a bird that leaves the bottom takes one of blockLives.
void updateBird(Bird& bird, int& blockLives);
// One spawn attempt, the difficulty step and the next delay.
void spawnBird(Bird (&birds)[kBirdSlots], BirdSpawner& spawner);
void drawBird(const Bird& bird);
void drawBirds(const Bird (&birds)[kBirdSlots], const BirdSpawner& spawner);
