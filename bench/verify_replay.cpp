// What `nemoris --verify` costs for a five-minute game. The game is played
// here by scripted hands through the same steps as the screens (block mode,
// the busier: a shot at the lowest bird every third of a second, the mouse
// on it), recorded, then checked over and over; or give it replay files.
//   verify_replay [FILE...]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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
            aim = {bird.x, bird.y};
        }
    }
    return aim;
}

Replay playFiveMinutes() {
    static AssetTable table{};
    for (int* sound = &table.sndOpening; sound <= &table.sndGameclear; ++sound) *sound = -1;
    table.imgArrow.width = 48;
    table.imgShooterBody.height = 105;
    assets = &table;
    static PlayState state{};
    ReplayRecorder recorder;
    recorder.begin(GameMode::Block, {600, 300}, table);
    initPlayState(state, GameMode::Block, table, {600, 300});
    unsigned countdown = 0;
    PlayInput frame{};
    frame.mouse = {600, 300};
    for (int count = 0; count < kFiveMinutes; ++count) {
        frame.leftWasDown = frame.leftDown;
        frame.leftDown = count % 20 < 14;
        if (count % 20 == 0) frame.mouse = lowestBird(state);
        recorder.record(frame);
        const PlayStep step = state.readying ? countdownStep(countdown, frame) : playStep(state, frame);
        if (step == PlayStep::Starts) state.readying = false;
        if (step == PlayStep::Ends) break;
    }
    recorder.finish(state);
    return recorder.replay();
}

void measure(const Replay& replay, const char* name) {
    ReplayResult reached{};
    double best = 1e9;
    std::string verdict;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        verdict = checkReplay(replay, reached);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    std::printf("%s: %s %d, %u frames (%.1f minutes), %zu bytes of frames: %.2f ms to check (best of %d)%s%s\n",
                name, modeName(replay.mode), reached.score, reached.frames, reached.frames / 3600.0,
                replay.inputs.size(), best, kRuns, verdict.empty() ? "" : "; ", verdict.c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 1) measure(playFiveMinutes(), "scripted block game");
    for (int i = 1; i < argc; ++i) {
        Replay replay{};
        const std::string problem = readReplayFile(argv[i], replay);
        if (!problem.empty()) {
            std::printf("%s: %s\n", argv[i], problem.c_str());
            return 1;
        }
        measure(replay, argv[i]);
    }
    return 0;
}
