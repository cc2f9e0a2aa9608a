// The replay files: the games the player's own copy keeps beside the save
// file, and a file the player names or drops on the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replays/replay_check.h"
#include "rules/game_mode.h"

// Where a game's replays are kept beside the save file: the last game of
// the mode, and the game of its best score.
std::string lastReplayPath(GameMode mode);
std::string bestReplayPath(GameMode mode);
// Keeps the game as the mode's last, and as its best when it set a new best.
// A replay that cannot be written is only a replay lost: the game goes on.
void keepReplayFiles(const Replay& replay, bool newBest);
// The mode's best replay as its file's bytes; empty when there is none.
std::vector<std::uint8_t> bestReplayBytes(GameMode mode);
// These bytes become the mode's best replay.
void keepBestReplay(GameMode mode, const std::vector<std::uint8_t>& bytes);
// Reads exactly the file at `path` and plays its game through: what came of it.
ReplayCheck checkReplayFile(const char* path);
