// The file that carries a player's bests and best replays to another machine
// or browser: written from the player's files on one, merged into them on
// another as two copies of the game merge their saves. The same bytes on
// every platform. The settings stay behind: they are the device's own (its
// screen, its sound, the language its system speaks), not the player's play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replays/replay_file.h"

class Hiscores;

// Beside the save file: where the game writes the file, and where it looks for one to read.
constexpr const char* kCarryFilePath = "data/nemoris-data.dat";
// No file the game writes comes near this: the bests and two of the largest replays.
constexpr int kLargestCarryFileBytes = 2 * kLargestReplayBytes + 64;

// Why a file cannot be taken in; None when it can.
enum class CarryProblem {
    None,
    Missing,       // no file, or one that cannot be read
    Empty,         // no bytes at all
    Truncated,     // cut short of what its header says
    Foreign,       // not this game's
    Newer,         // of a format that a newer game writes
    Damaged,       // its bytes are not what were written: the checksum or the sizes disagree
    TooLarge,      // larger than any file the game writes
    BrokenReplay,  // a best replay that does not play to its best
    NotSaved,      // good, but the player's files could not take it
};

struct CarriedData {
    int best[2];                              // ring mode's, then block mode's, as in the save file
    std::vector<std::uint8_t> bestReplay[2];  // each mode's best game as its replay file; empty for none
};

std::vector<std::uint8_t> encodeCarryFile(const CarriedData& data);
// Fills `data` only when the bytes are a whole file of this game's that it can read.
CarryProblem decodeCarryFile(const std::uint8_t* bytes, std::size_t size, CarriedData& data);
// True when the bytes begin as a carry file does, so that a file dropped on
// the window is taken in rather than watched.
bool looksLikeCarryFile(const std::uint8_t* bytes, std::size_t size);

// The bests and best replays in the player's files, as `bests` holds them
// with what the save file holds now. A best replay is carried only while it
// is the game of its mode's best.
CarriedData gatherPlayerData(const Hiscores& bests);
// Hands them to the player as kCarryFilePath (kit::handOverPlayerFile);
// false when the player did not get the file.
bool exportPlayerData(const Hiscores& bests);

struct CarryImport {
    CarryProblem problem;
    int raised;  // the modes whose best went up
};

// Merges the file's bytes into the player's files under their lock: each
// mode's best becomes the higher of the two, and a carried best replay comes
// only with the higher best it is the game of. `bests` is raised with them.
// A file with a problem changes nothing.
CarryImport importPlayerData(const std::uint8_t* bytes, std::size_t size, Hiscores& bests);
// The same for the file at `path`: one the player named or dropped
// (readFileAt), or, with `playerFile`, one of the player's files.
CarryImport importCarryFile(const char* path, bool playerFile, Hiscores& bests);
