// Every recorded game checked on many threads at once, each several times:
// every check holds its own game, so each line is the one a single check gives.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "replays/replay_check.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 3;  // checks of every game on every thread

struct RecordedGame {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string expected;  // the line kept beside it
};

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<RecordedGame> corpus() {
    std::vector<RecordedGame> games;
    for (const char* name : {"ring-lost", "ring-cleared", "ring-rim", "ring-paused-draw", "block-combo",
                             "block-max"}) {
        const std::string base = std::string(NEMORIS_CORPUS) + "/" + name;
        const std::string bytes = readText(base + ".nrp");
        std::string expected = readText(base + ".expected");
        while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
        games.push_back({name, {bytes.begin(), bytes.end()}, expected});
    }
    return games;
}

std::string lineOf(const RecordedGame& game) {
    return verdictLine(checkReplayBytes(game.bytes.data(), game.bytes.size()));
}

TEST(ParallelReplays, EveryThreadGetsTheOneThreadLine) {
    const std::vector<RecordedGame> games = corpus();
    for (const RecordedGame& game : games) {
        ASSERT_FALSE(game.bytes.empty()) << game.name << " is missing";
        ASSERT_EQ(lineOf(game), game.expected) << game.name;
    }
    // Each thread starts at another game, so that different games run side by side.
    std::vector<std::vector<std::string>> lines(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                for (std::size_t i = 0; i < games.size(); ++i) {
                    lines[t].push_back(lineOf(games[(i + static_cast<std::size_t>(t)) % games.size()]));
                }
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t k = 0; k < lines[t].size(); ++k) {
            const RecordedGame& game = games[(k % games.size() + static_cast<std::size_t>(t)) % games.size()];
            EXPECT_EQ(lines[t][k], game.expected) << "thread " << t << ", " << game.name;
        }
    }
}

}  // namespace
