// Distinct five-minute block games for the score server's benchmark, each a
// replay file that the server accepts. A scripted archer plays a few seeds
// through the rules: it tries the shots it could loose on a copy of the game
// and looses the one that downs the most birds; after five minutes it stops
// shooting, and the birds soon end the game. Each of those games is then
// recorded again many times, the mouse wandering elsewhere during the
// countdown, so that every file differs while its play stays that game.
//   block_replays FOLDER COUNT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "replays/replay_check.h"
#include "rules/play_state.h"

namespace {

constexpr unsigned kFiveMinutes = 5 * 60 * kFramesPerSecond;
constexpr int kDraws[] = {12, 20, 30};                // frames the button is held
constexpr int kLeads[] = {-240, -160, -100, -50, 0};  // pixels above a bird that the aim leads by
constexpr int kLookAhead = 100;                       // frames a tried shot is followed for
constexpr int kGamesPerSeed = 200;
constexpr kit::Point kStartMouse = {600, 300};

// A shot: the point aimed at while the bow is drawn for so many frames.
struct Shot {
    kit::Point aim;
    int draw;
};

PlayInput nextFrame(const PlayInput& last, bool down, kit::Point mouse) {
    PlayInput frame = last;
    frame.leftWasDown = last.leftDown;
    frame.leftDown = down;
    frame.mouse = mouse;
    return frame;
}

// Birds the shot downs, less the lives lost, followed on a copy of the game.
int worth(const PlayState& now, const PlayInput& last, const Shot& shot) {
    PlayState state = now;
    PlayInput frame = last;
    for (int count = 0; count < kLookAhead; ++count) {
        frame = nextFrame(frame, count < shot.draw, shot.aim);
        if (stepGame(state, frame) == PlayStep::Ends) return -1000;
    }
    return (state.score - now.score) + 100 * (state.blockLives - now.blockLives);
}

Shot bestShot(const PlayState& state, const PlayInput& last) {
    Shot best{{600, 100}, kDraws[0]};
    int bestWorth = -1000000;
    for (const Bird& bird : state.birds) {
        if (bird.state != BirdState::Falling) continue;
        for (int lead : kLeads) {
            for (int draw : kDraws) {
                const Shot shot{{bird.x, bird.y + lead}, draw};
                const int value = worth(state, last, shot);
                if (value > bestWorth) {
                    bestWorth = value;
                    best = shot;
                }
            }
        }
    }
    return best;
}

// The frames of the archer's game of this seed, to its end.
std::vector<PlayInput> playGame(std::uint32_t seed) {
    PlayState state{};
    initPlayState(state, GameMode::Block, kStartMouse, seed);
    std::vector<PlayInput> frames;
    PlayInput frame{};
    frame.mouse = kStartMouse;
    PlayStep step = PlayStep::Goes;
    auto play = [&](bool down, kit::Point mouse) {
        frame = nextFrame(frame, down, mouse);
        frames.push_back(frame);
        step = stepGame(state, frame);
    };
    while (step != PlayStep::Ends) {
        if (frames.size() < kCountdownFrames || frames.size() >= kFiveMinutes ||
            state.archer.bowState != BowState::Idle) {
            play(false, frame.mouse);
            continue;
        }
        const Shot shot = bestShot(state, frame);
        for (int count = 0; count < shot.draw && step != PlayStep::Ends; ++count) play(true, shot.aim);
    }
    return frames;
}

// The game recorded as the game records it, the mouse a little way off for
// the first half of the countdown.
std::vector<std::uint8_t> recordGame(std::uint32_t seed, std::vector<PlayInput> frames, int wander) {
    for (unsigned count = 0; count < kCountdownFrames / 2; ++count) {
        frames[count].mouse.x += 1 + wander % 100;
        frames[count].mouse.y -= wander / 100;
    }
    PlayState state{};
    initPlayState(state, GameMode::Block, kStartMouse, seed);
    ReplayRecorder recorder;
    recorder.begin(GameMode::Block, seed, kStartMouse);
    for (const PlayInput& frame : frames) {
        recorder.record(frame);
        if (stepGame(state, frame) == PlayStep::Ends) break;
    }
    recorder.finish(state);
    return encodeReplay(recorder.replay());
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// The files of one seed, checked as the server checks them. False on the
// first that does not pass or cannot be written.
bool makeSeed(const std::string& folder, std::uint32_t seed, int games) {
    const std::vector<PlayInput> frames = playGame(seed);
    for (int wander = 0; wander < games; ++wander) {
        const std::vector<std::uint8_t> bytes = recordGame(seed, frames, wander);
        const ReplayCheck check = checkReplayBytes(bytes.data(), bytes.size());
        if (wander == 0) std::printf("seed %u: %s\n", seed, verdictLine(check).c_str());
        const std::string path = folder + "/block-" + std::to_string(seed) + "-" + std::to_string(wander) + ".nrp";
        if (!check.ok() || check.reached.frames < kFiveMinutes || !writeFile(path, bytes)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), verdictLine(check).c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 || std::atoi(argv[2]) < 1) {
        std::fputs("usage: block_replays FOLDER COUNT\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int seeds = (count + kGamesPerSeed - 1) / kGamesPerSeed;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<char> made(static_cast<std::size_t>(seeds), 0);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            for (int i = t; i < seeds; i += threads) {
                const int games = std::min(kGamesPerSeed, count - i * kGamesPerSeed);
                made[static_cast<std::size_t>(i)] = makeSeed(folder, static_cast<std::uint32_t>(i + 1), games);
            }
        });
    }
    for (std::thread& thread : running) thread.join();
    return std::all_of(made.begin(), made.end(), [](char ok) { return ok != 0; }) ? 0 : 1;
}
