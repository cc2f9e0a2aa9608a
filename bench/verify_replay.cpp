// What `nemoris --verify` costs. Given replay files, the time to check each,
// then how many checks of them a second one core and every core make.
// Without, the steps a check runs over a five-minute block game, the busier
// mode: a full draw loosed every half second at the lowest bird, and lives
// enough to last the five minutes whatever falls, so that the sky fills up to
// Lv-MAX.
//   verify_replay [FILE...]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "replays/replay_check.h"
#include "rules/play_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiveMinutes = 5 * 60 * kFramesPerSecond;
constexpr int kRuns = 20;
constexpr auto kThroughputTime = std::chrono::seconds(3);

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
    static PlayState state{};
    initPlayState(state, GameMode::Block, {600, 300}, 1);
    state.blockLives = kFiveMinutes;
    PlayInput frame{};
    frame.mouse = {600, 300};
    const auto start = Clock::now();
    for (int count = 0; count < kFiveMinutes; ++count) {
        frame.leftWasDown = frame.leftDown;
        frame.leftDown = count % 30 < 26;
        if (count % 30 == 26) frame.mouse = lowestBird(state);
        stepGame(state, frame);
    }
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    score = state.score;
    level = birdLevel(state.spawner);
    return took.count();
}

std::vector<std::uint8_t> readBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void measure(const char* path, const std::vector<std::uint8_t>& bytes) {
    ReplayCheck check{};
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        check = checkReplayBytes(bytes.data(), bytes.size());
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("%s: %s: %.2f ms to check (best of %d)\n", path, verdictLine(check).c_str(), best, kRuns);
}

// Checks a second of the files in turn, on so many threads at once, each
// thread with games of its own.
double checksPerSecond(const std::vector<std::vector<std::uint8_t>>& files, unsigned threads) {
    std::atomic<long> checks{0};
    const auto end = Clock::now() + kThroughputTime;
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            for (std::size_t i = t; Clock::now() < end; ++i) {
                const std::vector<std::uint8_t>& bytes = files[i % files.size()];
                checkReplayBytes(bytes.data(), bytes.size());
                ++checks;
            }
        });
    }
    for (std::thread& thread : running) thread.join();
    return static_cast<double>(checks) / std::chrono::duration<double>(kThroughputTime).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 1) {
        double best = 1e9;
        int score = 0;
        int level = 0;
        for (int run = 0; run < kRuns; ++run) best = std::min(best, playFiveMinutes(score, level));
        std::printf("five minutes of block mode (%d frames, score %d, Lv-%d): %.2f ms of steps (best of %d)\n",
                    kFiveMinutes, score, level, best, kRuns);
        return 0;
    }
    std::vector<std::vector<std::uint8_t>> files;
    for (int i = 1; i < argc; ++i) {
        files.push_back(readBytes(argv[i]));
        measure(argv[i], files.back());
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const double one = checksPerSecond(files, 1);
    const double all = checksPerSecond(files, cores);
    std::printf("checks of these files a second: %.0f on one core, %.0f on %u cores (%.2fx)\n", one, all, cores,
                all / one);
    return 0;
}
