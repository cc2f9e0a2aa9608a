/*
 * Stores encoded games at two paths per mode, last and best, and hands stored bytes back
 * undecoded. The carry file's code calls in here while it holds the player-file lock, so nothing
 * here takes that lock.
 */
#include "saves/replay_files.h"

#include <vector>

#include "platform/kit.h"

namespace {

constexpr const char* kReplayFolder = "data/replays";

void writeReplay(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    kit::writePlayerFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

std::string lastReplayPath(GameMode mode) { return std::string(kReplayFolder) + "/last-" + modeName(mode) + ".nrp"; }

std::string bestReplayPath(GameMode mode) { return std::string(kReplayFolder) + "/best-" + modeName(mode) + ".nrp"; }

void keepReplayFiles(const Replay& replay, bool newBest) {
    if (!kit::makePlayerFolder(kReplayFolder)) return;
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    writeReplay(lastReplayPath(replay.mode), bytes);
    if (newBest) writeReplay(bestReplayPath(replay.mode), bytes);
}

std::vector<std::uint8_t> bestReplayBytes(GameMode mode) {
    // One byte past the largest replay, so that an oversized file shows as too long rather than
    // passing as one that just fits.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kLargestReplayBytes) + 1);
    const int size = kit::readPlayerFile(bestReplayPath(mode).c_str(), bytes.data(), static_cast<int>(bytes.size()));
    // A failed read (negative) and an empty file both give no bytes, which a carry file records as
    // size 0.
    bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return bytes;
}

void keepBestReplay(GameMode mode, const std::vector<std::uint8_t>& bytes) {
    if (kit::makePlayerFolder(kReplayFolder)) writeReplay(bestReplayPath(mode), bytes);
}

ReplayCheck checkReplayFile(const char* path) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kLargestReplayBytes) + 1);
    const int size = kit::readFileAt(path, bytes.data(), static_cast<int>(bytes.size()));
    // Must come before the cast below, which would turn -1 into an enormous size; an empty file
    // still goes on to the check.
    if (size < 0) {
        ReplayCheck unread{};
        unread.unreadable = "cannot be read";
        return unread;
    }
    return checkReplayBytes(bytes.data(), static_cast<std::size_t>(size));
}
