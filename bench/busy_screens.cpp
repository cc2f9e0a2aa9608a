// One screen of the game at its busiest, for the benchmark: the bench keeps
// the game state busy itself, every frame, and the real screens run on it.
//   ring    ring mode with all 15 arrows in flight
//   block   block mode at Lv-MAX with a sky full of birds and combos
//   pause   the pause screen over a busy ring field
//   result  the result screen over a busy ring field
// Usage: busy_screens ring|block|pause|result [FRAMES]   (from a folder holding
// data/); with FRAMES it ends by itself after that many frames, for counting
// instructions per frame under callgrind.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/assets.h"
#include "app/frame_loop.h"
#include "menus/game_over.h"
#include "menus/pause.h"
#include "platform/kit.h"
#include "play/play_state.h"
#include "play/playing_block.h"
#include "play/playing_ring.h"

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
        int kind = kit::random(1);
        startBird(bird, state.spawner.kindCells[kind], state.spawner.kindSpeed[kind], 160 + kit::random(640),
                  kit::random(450));
        ++falling;
    }
}

// Owns the game like a ParentPlay, and keeps it busy before each frame.
class BusyGame : public Scene {
public:
    BusyGame(Busy chosen, int mode) : busy(chosen), state(new PlayState{}) {
        initPlayState(*state, mode);
        state->readying = false;
        if (mode == kBlockMode) {
            state->spawner.difficulty = 140;
            sub = new PlayingBlock(state);
        } else {
            sub = new PlayingRing(state);
        }
    }
    ~BusyGame() override {
        delete sub;
        delete state;
    }

    Scene* update() override {
        if (framesPlayed < kFramesBeforeOverlay || busy == Busy::Ring || busy == Busy::Block) keepBusy();
        if (++framesPlayed == kFramesBeforeOverlay) {
            if (busy == Busy::Pause) switchTo(new Pause(state));
            if (busy == Busy::Result) switchTo(new GameOver(state));
        }
        Scene* result = sub->update();
        if (result != sub) switchTo(static_cast<ScenePlay*>(result));
        return this;
    }

private:
    void keepBusy() {
        state->ringLives = kEndlessLives;
        state->blockLives = kEndlessLives;
        state->cleared = false;
        state->ring.passCount %= 25;
        keepArrowsFlying(*state);
        if (state->mode == kBlockMode) keepSkyFull(*state);
    }

    void switchTo(ScenePlay* screen) {
        delete sub;
        sub = screen;
    }

    Busy busy;
    PlayState* state;
    ScenePlay* sub;
    int framesPlayed = 0;
};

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
    Busy busy = static_cast<Busy>(chosen);
    long framesLeft = argc == 3 ? std::strtol(argv[2], nullptr, 10) : -1;

    kit::setWindowCaption("busy screens");
    kit::setGraphMode(800, 600);
    if (!kit::start()) return 1;
    kit::setTransparentColor(255, 0, 255);
    kit::seedRandom(1);
    static AssetTable table;
    fillAssetTable(table);
    assets = &table;

    Scene* current = new BusyGame(busy, busy == Busy::Block ? kBlockMode : kRingMode);
    startFramePacer();
    while (framesLeft-- != 0 && runFrame(current) && kit::pumpEvents()) {
    }
    delete current;
    kit::releaseAllImages();
    kit::releaseAllSounds();
    kit::releaseAllFonts();
    kit::shutdown();
    return 0;
}
