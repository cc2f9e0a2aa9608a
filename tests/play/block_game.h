// A block-mode game past its countdown, run through real frames on the fake
// kit, with small ways to put crows and arrows where a story needs them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "play/playing.h"
#include "rules/arrows.h"
#include "rules/birds.h"
#include "rules/play_state.h"

// The top-left corner of a 64-pixel bird cell drawn for a bird centred on (x, y).
constexpr int kHalfCell = 32;

class BlockGame : public ::testing::Test {
protected:
    BlockGame() { startPlay(); }

    // A new game past its countdown.
    void startPlay() {
        initPlayState(state, GameMode::Block, {0, 0}, 0);
        state.readying = false;
    }

    // What came of the last frame's rules.
    PlayStep lastStep() const { return static_cast<const ScenePlay*>(driver.current)->step; }

    // A crow whose centre is at (x, y) once it has fallen for `updates` frames.
    Bird& placeCrow(int slot, int x, int y, int updates = 1) {
        Bird& bird = state.birds[slot];
        startBird(bird, 0, 1, x + bird.radius, y - updates + bird.radius);
        return bird;
    }

    // An arrow loosed without strength, whose hit point is (x, y): it hangs
    // there and then drops slowly.
    Arrow& hangArrow(int slot, int x, int y) {
        Arrow& arrow = state.arrows[slot];
        fireArrow(arrow, 0, 0, x + arrow.hitRadius - kArrowLength, y);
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
    ScreenDriver driver{new Playing(&state)};
};
