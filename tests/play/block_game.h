// A block-mode game past its countdown, run through real frames on the fake
// kit, with small ways to put crows and arrows where a story needs them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "play/arrows.h"
#include "play/birds.h"
#include "play/play_state.h"
#include "play/playing.h"

// The top-left corner of a 64-pixel bird cell drawn for a bird centred on (x, y).
constexpr int kHalfCell = 32;

class BlockGame : public ::testing::Test {
protected:
    BlockGame() {
        initPlayState(state, GameMode::Block, *assets, {0, 0});
        state.readying = false;
    }

    // A crow whose centre is at (x, y) once it has fallen for `updates` frames.
    Bird& placeCrow(int slot, int x, int y, int updates = 1) {
        Bird& bird = state.birds[slot];
        startBird(bird, assets->imgCrow, 1, x + bird.radius, y - updates + bird.radius);
        return bird;
    }

    // An arrow loosed without strength, whose hit point is (x, y): it hangs
    // there and then drops slowly.
    Arrow& hangArrow(int slot, int x, int y) {
        Arrow& arrow = state.arrows[slot];
        fireArrow(arrow, 0, 0, x + arrow.hitRadius - arrow.image.width, y);
        return arrow;
    }

    // No bird comes from the spawner for the rest of the test.
    void calmSky() { state.spawner.spawnDelay = 1000000; }

    // First: the fake kit starts afresh before the driver reads its clock.
    struct FakeAssets {
        FakeAssets() { startFresh(); }
    } fakeAssets;
    TempWorkDir workDir;  // the result screen reads and writes the save file
    PlayState state{};
    ScreenDriver driver{new PlayingBlock(&state)};
};
