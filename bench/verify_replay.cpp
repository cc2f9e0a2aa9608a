// What `nemoris --verify` costs. Given replay files, the time to check each.
// Without, the steps a check runs (countdownStep, playStep) over a five-minute
// block game, the busier mode: a full draw loosed every half second at the
// lowest bird, and lives enough to last the five minutes whatever falls, so
// that the sky fills up to Lv-MAX.
//   verify_replay [FILE...]
#include <chrono>
#include <cstdio>
#include <string>

#include "app/frame_loop.h"
#include "platform/kit.h"
#include "play/play_state.h"
#include "play/playing.h"
#include "play/replay.h"

namespace {

constexpr int kFiveMinutes = 5 * 60 * kFramesPerSecond;
constexpr int kRuns = 20;

kit::Point lowestBird(const PlayState& state) {
    kit::Point aim = {600, 100};
    int lowest = -1000;
    for (const Bird& bird : state.birds) {
        if (bird.state == BirdState::Falling && bird.y > lowest) {
            lowest = bird.y;
            aim = {bird.x, bird.y - 150};
        }
    }
    return aim;
}

// Milliseconds for the five minutes, and what the game came to.
double playFiveMinutes(int& score, int& level) {
    static AssetTable table{};
    for (int* sound = &table.sndOpening; sound <= &table.sndGameclear; ++sound) *sound = -1;
    table.imgArrow.width = 48;
    table.imgShooterBody.height = 105;
    assets = &table;
    static PlayState state{};
    kit::seedRandom(1);
    initPlayState(state, GameMode::Block, table, {600, 300});
    state.blockLives = kFiveMinutes;
    unsigned countdown = 0;
    PlayInput frame{};
    frame.mouse = {600, 300};
    const auto start = std::chrono::steady_clock::now();
    for (int count = 0; count < kFiveMinutes; ++count) {
        frame.leftWasDown = frame.leftDown;
        frame.leftDown = count % 30 < 26;
        if (count % 30 == 26) frame.mouse = lowestBird(state);
        const PlayStep step = state.readying ? countdownStep(countdown, frame) : playStep(state, frame);
        if (step == PlayStep::Starts) state.readying = false;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    score = state.score;
    level = state.spawner.difficulty / 10 + 1;
    return took.count();
}

void measure(const char* path) {
    Replay replay{};
    const std::string problem = readReplayFile(path, replay);
    if (!problem.empty()) {
        std::printf("%s: %s\n", path, problem.c_str());
        return;
    }
    ReplayResult reached{};
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        checkReplay(replay, reached);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    std::printf("%s: %s %d, %u frames: %.2f ms to check (best of %d)\n", path, modeName(replay.mode), reached.score,
                reached.frames, best, kRuns);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 1) {
        double best = 1e9;
        int score = 0;
        int level = 0;
        for (int run = 0; run < kRuns; ++run) {
            const double took = playFiveMinutes(score, level);
            if (took < best) best = took;
        }
        std::printf("five minutes of block mode (%d frames, score %d, Lv-%d): %.2f ms of steps (best of %d)\n",
                    kFiveMinutes, score, level, best, kRuns);
    }
    for (int i = 1; i < argc; ++i) measure(argv[i]);
    return 0;
}
