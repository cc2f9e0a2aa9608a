// The whole state of one game, shared by every screen of that game.
#pragma once

#include "play/archer.h"
#include "play/arrows.h"
#include "play/birds.h"
#include "play/game_mode.h"
#include "play/ring.h"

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
    bool readying;  // the countdown runs
    bool cleared;   // ring mode completed
    bool watched;   // a replay played again: its result is no best of the player's
};

// A new game of the mode, the archer aiming at the mouse.
void initPlayState(PlayState& state, GameMode mode, const AssetTable& table, kit::Point mouse);
