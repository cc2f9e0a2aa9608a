// The games the player chose to send to a board, kept beside the save file
// in data/outbox until the board has answered for them, so that a network
// that is away or a program that ends loses none. Each is its replay file,
// named by its place in the queue and the player's name:
// data/outbox/00000012-%E3%83%8D%E3%83%A2.nrp.
#pragma once

#include <string>

#include "replays/replay_file.h"

constexpr const char* kOutboxFolder = "data/outbox";

struct QueuedGame {
    std::string path;  // its replay file among the player's files
    std::string name;  // the player's name, percent-encoded as a URL's query takes it
};

// Puts the game at the end of the queue under the player's name (UTF-8): the
// path of its file, or empty when no place could take it, or the name is
// empty or far longer than any board takes.
std::string queueGame(const Replay& replay, const std::string& name);
// The game queued earliest of those waiting; false when none is.
bool oldestQueuedGame(QueuedGame& game);
// Takes the game off the queue: false when its file is still there.
bool removeQueuedGame(const QueuedGame& game);
