// A replay played through the rules alone, with no window and no sound: the
// check of `nemoris --verify`, of a replay before it is watched, and of every
// game that anyone may send. Each check holds its own game, so any number run
// at once on any threads.
#pragma once

#include <cstdint>
#include <string>

#include "replays/replay_file.h"
#include "rules/steps.h"

struct PlayState;

// A replay's game played through its frames one at a time, as the game ran
// them: the countdown, play, and the resume after each pause. The state is
// the caller's and outlives the run.
class ReplayRun {
public:
    // Starts `state` as the replay's game began.
    ReplayRun(const Replay& replay, PlayState& state);
    // Plays the next frame; false when there is none left or its coding is broken.
    bool next(PlayStep& step);
    std::uint32_t frames() const { return played; }

private:
    PlayState& state;
    ReplayReader reader;
    std::uint32_t played = 0;
};

// What came of checking a replay's bytes.
struct ReplayCheck {
    Replay replay;
    ReplayResult reached;    // what the rules played the game to
    std::string unreadable;  // why the bytes are no replay this game can play; empty when they are one
    std::string differs;     // why its game does not come to the result it records; empty when it does

    bool ok() const { return unreadable.empty() && differs.empty(); }
    // The one line that says what is wrong; empty when nothing is.
    const std::string& problem() const { return unreadable.empty() ? differs : unreadable; }
};

ReplayCheck checkReplayBytes(const std::uint8_t* bytes, std::size_t size);
// The one line that `nemoris --verify` prints: "ring 210 frames 5321 ok", the
// same with "failed: " and what differs, or "bad replay: " and why.
std::string verdictLine(const ReplayCheck& check);
// Plays a decoded replay through: empty when it comes to the result the file
// says, otherwise what differs.
std::string checkReplay(const Replay& replay, ReplayResult& reached);
// The rules' state as a number: equal states give equal checksums.
std::uint32_t checksumOf(const PlayState& state);
