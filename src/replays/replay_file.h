// A game kept to be watched again and checked: its seed, the start it had and
// the input of every frame in which it went on, then the result it came to.
// Frames on the pause screen are not play and are not kept; what a pause did
// to the play is, through the frames around it. This file holds the record
// and its bytes; replay_check.h plays it through the rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "rules/game_mode.h"
#include "rules/play_input.h"

struct PlayState;

// Longer than any game anyone plays (four hours); a file claiming more is broken.
constexpr std::uint32_t kLongestReplayFrames = 4u * 60u * 60u * 60u;
// Larger than any file of that length can be.
constexpr int kLargestReplayBytes = 8 << 20;

struct GameVersion {
    int major;
    int minor;
    int patch;
};

// The version of this build of the game.
GameVersion gameVersion();
std::string versionText(const GameVersion& version);

struct ReplayResult {
    int score;
    std::uint32_t frames;    // frames of the countdown and of play
    std::uint32_t checksum;  // of the final play state
};

struct Replay {
    GameVersion version;  // the game that recorded it
    GameMode mode;
    std::uint32_t seed;
    kit::Point startMouse;             // where the archer first aimed
    std::vector<std::uint8_t> inputs;  // the frames' input, run-length coded
    ReplayResult result;
};

// Appends the frames of a game as it is played.
class ReplayRecorder {
public:
    // Starts a record of a game of the mode with this seed.
    void begin(GameMode mode, std::uint32_t seed, kit::Point startMouse);
    void record(const PlayInput& frame);
    // The result, once the game has ended.
    void finish(const PlayState& state);
    const Replay& replay() const { return kept; }
    // False once the game has run longer than a replay keeps.
    bool keeping() const { return frames <= kLongestReplayFrames; }

private:
    void flushRun();

    Replay kept{};
    std::uint32_t frames = 0;
    std::uint8_t runCode = 0;  // the coded frame repeated by the run
    std::int32_t runDx = 0;
    std::int32_t runDy = 0;
    std::uint32_t runLength = 0;
    kit::Point lastMouse{};
};

// Hands the frames of a replay back one by one.
class ReplayReader {
public:
    explicit ReplayReader(const Replay& replay);
    // False when there is no frame left, or the coding is broken.
    bool next(PlayInput& frame);
    bool atEnd() const { return repeats == 0 && place == inputs.size(); }

private:
    const std::vector<std::uint8_t>& inputs;
    std::size_t place = 0;
    std::uint32_t repeats = 0;  // frames of the current run still to hand out
    std::int32_t runDx = 0;     // the run's move each frame
    std::int32_t runDy = 0;
    PlayInput current{};
};

std::vector<std::uint8_t> encodeReplay(const Replay& replay);
// The version of the game that recorded the bytes, read before anything else
// of them; false when they do not begin as a replay.
bool recordedVersion(const std::uint8_t* bytes, std::size_t size, GameVersion& version);
// Empty when the bytes are a replay this game can play; otherwise one line
// saying what is wrong with them.
std::string decodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay);
const char* modeName(GameMode mode);
