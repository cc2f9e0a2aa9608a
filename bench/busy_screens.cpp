// One screen of the game at its busiest, for the benchmark: the bench keeps
// the game state busy itself, every frame, and the real screens run on it.
//   ring    ring mode with every arrow slot in flight
//   block   block mode at Lv-MAX with a sky full of birds and combos
//   pause   the pause screen over a busy ring field
//   result  the result screen over a busy ring field
// Usage: busy_screens ring|block|pause|result [FRAMES]   (from a folder holding
// data/); with FRAMES it ends by itself after that many frames, for counting
// instructions per frame under callgrind.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/frame_loop.h"
#include "app/input.h"
#include "platform/kit.h"
#include "play/game_over.h"
#include "play/pause.h"
#include "play/playing.h"
#include "rules/play_state.h"

namespace {

constexpr int kEndlessLives = 1000;
constexpr int kBusyBirds = 30;  // as many as Lv-MAX keeps in the sky: one every 23 frames, a crow falls for 663
constexpr int kFramesBeforeOverlay = 120;

enum class Busy { Ring, Block, Pause, Result };

// Every free arrow slot is fired again at once, fanned out over the aims.
void keepArrowsFlying(PlayState& state) {
    for (int slot = 0; slot < kArrowSlots; ++slot) {
        Arrow& arrow = state.arrows[slot];
        if (!arrow.active) fireArrow(arrow, 30 + slot, 10 + slot * 5, state.archer.handX, state.archer.handY);
    }
}

void keepSkyFull(PlayState& state) {
    int falling = 0;
    for (const Bird& bird : state.birds) falling += bird.state == BirdState::Falling ? 1 : 0;
    for (Bird& bird : state.birds) {
        if (falling >= kBusyBirds) break;
        if (bird.state != BirdState::Free) continue;
        const int kind = drawUpTo(state.chance, 1);
        const int x = 160 + drawUpTo(state.chance, 640);
        startBird(bird, kind, state.spawner.kindSpeed[kind], x, drawUpTo(state.chance, 450));
        ++falling;
    }
}

Busy chosenScreen = Busy::Ring;
long framesToRun = -1;  // -1: until the window is closed

// Owns the game like a ParentPlay, and keeps it busy before each frame.
class BusyGame : public Scene {
public:
    BusyGame(Busy chosen, GameMode mode) : busy(chosen), state(new PlayState{}) {
        initPlayState(*state, mode, input.current.mouse, 0);
        state->readying = false;
        if (mode == GameMode::Block) state->spawner.difficulty = 140;
        sub = new Playing(state);
    }
    ~BusyGame() override {
        delete sub;
        delete state;
    }

    Scene* update() override {
        if (framesPlayed < kFramesBeforeOverlay || busy == Busy::Ring || busy == Busy::Block) keepBusy();
        if (++framesPlayed == kFramesBeforeOverlay) {
            if (busy == Busy::Pause) switchTo(new Pause(state));
            if (busy == Busy::Result) switchTo(new GameOver(state, nullptr));
        }
        sub->update();
        return framesPlayed == framesToRun ? nullptr : this;
    }

private:
    void keepBusy() {
        state->ringLives = kEndlessLives;
        state->blockLives = kEndlessLives;
        state->cleared = false;
        state->ring.passCount %= 25;
        keepArrowsFlying(*state);
        if (state->mode == GameMode::Block) keepSkyFull(*state);
    }

    void switchTo(ScenePlay* screen) {
        delete sub;
        sub = screen;
    }

    Busy busy;
    PlayState* state;
    ScenePlay* sub;
    long framesPlayed = 0;
};

Scene* makeBusyGame() {
    return new BusyGame(chosenScreen, chosenScreen == Busy::Block ? GameMode::Block : GameMode::Ring);
}

}  // namespace

int main(int argc, char** argv) {
    const char* names[] = {"ring", "block", "pause", "result"};
    int chosen = -1;
    for (int i = 0; i < 4 && (argc == 2 || argc == 3); ++i) {
        if (std::strcmp(argv[1], names[i]) == 0) chosen = i;
    }
    if (chosen < 0) {
        std::fprintf(stderr, "usage: busy_screens ring|block|pause|result [FRAMES]\n");
        return 2;
    }
    chosenScreen = static_cast<Busy>(chosen);
    if (argc == 3) framesToRun = std::strtol(argv[2], nullptr, 10);
    // The whole program as players run it, with the busy game after loading.
    return runProgram(makeBusyGame);
}
