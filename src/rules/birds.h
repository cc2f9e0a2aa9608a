// The crows and hawks of block mode and the spawner whose pace rises with
// the number of birds started.
#pragma once

#include <cstdint>

#include "rules/chance.h"
#include "rules/sound_cues.h"

constexpr int kBirdSlots = 100;
// A falling bird's picture in its flight cycle, and while hit.
constexpr int kBirdFlightCells[4] = {0, 1, 2, 1};
constexpr int kBirdHitCell = 3;
constexpr int kFramesPerFlap = 10;  // one flight animation step
constexpr int kLastHitTimer = 41;   // a hit bird is drawn with its timer at 0 up to this, a frame each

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
    int kind;                 // 0 a crow, 1 a hawk: its pictures
    int timer;                // frames since started or hit
    int animStep;             // flight animation step, one every kFramesPerFlap frames
    int comboShown;           // the hitting arrow's combo at the hit
    BirdState state;
};

struct BirdSpawner {
    int kindSpeed[2];                // falling speed of a crow (kind 0) and a hawk (kind 1)
    int spawnDelay;                  // frames before the next spawn attempt
    int hitScore;                    // points per bird before the combo factor
    int difficulty;                  // 0..kMaxDifficulty; the level shown is difficulty / kLevelSpan + 1
    int lateSpawns;                  // birds started since the last level step, from kLateDifficulty on
};

void resetBirds(Bird (&birds)[kBirdSlots], BirdSpawner& spawner);
void startBird(Bird& bird, int kind, int speed, int spawnX, int spawnY);
// One frame of one bird; a bird that leaves the bottom takes one of blockLives.
void updateBird(Bird& bird, int& blockLives, SoundCues& cues);
// One spawn attempt (two draws of chance), the difficulty step and the next delay.
void spawnBird(Bird (&birds)[kBirdSlots], BirdSpawner& spawner, Chance& chance, SoundCues& cues);
// The level as the field shows it, from 1; at the top difficulty it is "MAX".
int birdLevel(const BirdSpawner& spawner);
bool birdsAtTopLevel(const BirdSpawner& spawner);
