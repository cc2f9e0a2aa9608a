// The whole state of one game: everything the rules read, its chance
// included, so that a game is a value that any number of copies can hold and
// step side by side.
#pragma once

#include <cstdint>

#include "rules/archer.h"
#include "rules/arrows.h"
#include "rules/birds.h"
#include "rules/chance.h"
#include "rules/game_mode.h"
#include "rules/ring.h"
#include "rules/sound_cues.h"

constexpr int kRingLives = 5;
constexpr int kBlockLives = 2;

struct PlayState {
    Archer archer;
    Arrow arrows[kArrowSlots];
    Bird birds[kBirdSlots];
    BirdSpawner spawner;
    Ring ring;
    int score;
    int blockLives;
    GameMode mode;
    int ringLives;
    bool readying;            // the countdown runs
    unsigned countdownFrames;  // frames of the countdown counted so far
    bool paused;              // the last step paused: the next one resumes first
    bool cleared;             // ring mode completed
    bool watched;             // a replay played again: its result is no best of the player's
    Chance chance;
    SoundCues cues;  // what the last step wants heard
};

// A new game of the mode, the archer aiming at the mouse, its chance drawn
// from the seed.
void initPlayState(PlayState& state, GameMode mode, kit::Point mouse, std::uint32_t seed);
