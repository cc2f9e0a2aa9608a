// A game kept to be watched again and checked: its seed, the start it had and
// the input of every frame in which it went on, then the result it came to.
// Frames on the pause screen are not play and are not kept; what a pause did
// to the play is, through the frames around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/assets.h"
#include "play/game_mode.h"
#include "play/play_input.h"
#include "play/playing.h"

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

struct ReplayResult {
    int score;
    std::uint32_t frames;    // frames of the countdown and of play
    std::uint32_t checksum;  // of the final play state
};

struct Replay {
    GameVersion version;  // the game that recorded it
    GameMode mode;
    std::uint32_t seed;
    kit::Point startMouse;  // where the archer first aimed
    int arrowLength;        // pixels: the arrow picture's width
    int bodyHeight;         // pixels: the archer's body picture's height
    std::vector<std::uint8_t> inputs;  // the frames' input, run-length coded
    ReplayResult result;
};

// Appends the frames of a game as it is played.
class ReplayRecorder {
public:
    // Reseeds the random numbers from the clock, so that nothing before the
    // game enters it, and starts a record.
    void begin(GameMode mode, kit::Point startMouse, const AssetTable& table);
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

// A replay's game played through its frames by the rules alone, one frame at
// a time, as the game ran them: the countdown, play, and the resume after
// each pause. The table (the birds keep pointers into it) and the state are
// the caller's, and outlive the run.
class ReplayRun {
public:
    // Reseeds the random numbers with the replay's seed and starts `state`.
    ReplayRun(const Replay& replay, const AssetTable& table, PlayState& state);
    // Plays the next frame; false when there is none left or its coding is broken.
    bool next(PlayStep& step);
    std::uint32_t frames() const { return played; }

private:
    PlayState& state;
    ReplayReader reader;
    unsigned countdown = 0;
    bool resuming = false;
    std::uint32_t played = 0;
};

std::vector<std::uint8_t> encodeReplay(const Replay& replay);
// Empty when the bytes are a replay this game can play; otherwise one line
// saying what is wrong with them.
std::string decodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay);
// Plays the game through with no window and no sound: empty when it comes to
// the result the file says, otherwise what differs.
std::string checkReplay(const Replay& replay, ReplayResult& reached);
// Reads and decodes the file; empty, or what is wrong with it.
std::string readReplayFile(const char* path, Replay& replay);
// `nemoris --verify`: plays the file's game through with no window and prints
// one line, "ring 210 frames 5321 ok" or what is wrong. The exit code: 0 when
// the game comes to the file's result, else 1.
int verifyReplayFile(const char* path);
// The loaded table, or an empty one, with the replay's picture sizes; play
// states keep pointers into it while they last.
AssetTable rulesTable(const Replay& replay, const AssetTable* loaded);
// The rules' state as a number: equal states give equal checksums.
std::uint32_t checksumOf(const PlayState& state);
const char* modeName(GameMode mode);
