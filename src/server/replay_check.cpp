// The game's rules still keep their state in globals (the random numbers,
// the asset table), so one game is checked at a time.
#include "server/replay_check.h"

#include <mutex>

#include "play/replay.h"

namespace {

std::mutex rulesInUse;

// The sizes of the game's own arrow and archer pictures: the rules measure
// them, so a replay that brings other sizes plays by other rules.
constexpr int kArrowLength = 48;
constexpr int kBodyHeight = 105;

std::string versionText(const GameVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

// The version in a replay's header (see play/replay.cpp), read even where the
// rest of the file is one this game cannot decode.
bool recordedBy(const std::uint8_t* bytes, std::size_t size, GameVersion& version) {
    constexpr std::size_t kVersionAt = 6;
    if (size < kVersionAt + 6 || bytes[0] != 'N' || bytes[1] != 'M' || bytes[2] != 'R' || bytes[3] != 'P') return false;
    const auto field = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    version = {field(kVersionAt), field(kVersionAt + 2), field(kVersionAt + 4)};
    return true;
}

bool sameVersion(const GameVersion& a, const GameVersion& b) {
    return a.major == b.major && a.minor == b.minor && a.patch == b.patch;
}

}  // namespace

std::string acceptedVersion() { return versionText(gameVersion()); }

CheckedGame checkReplayBytes(const std::uint8_t* bytes, std::size_t size) {
    CheckedGame checked;
    GameVersion version{};
    if (recordedBy(bytes, size, version) && !sameVersion(version, gameVersion())) {
        checked.otherVersion = true;
        checked.reason = "recorded by version " + versionText(version) + "; this server checks games of version " +
                         acceptedVersion();
        return checked;
    }
    Replay replay;
    checked.reason = decodeReplay(bytes, size, replay);
    if (!checked.reason.empty()) return checked;
    checked.mode = modeName(replay.mode);
    if (replay.arrowLength != kArrowLength || replay.bodyHeight != kBodyHeight) {
        checked.reason = "played with pictures of other sizes than the game's";
        return checked;
    }
    ReplayResult reached{};
    {
        std::lock_guard<std::mutex> held(rulesInUse);
        checked.reason = checkReplay(replay, reached);
    }
    checked.score = reached.score;
    checked.frames = reached.frames;
    checked.ok = checked.reason.empty();
    return checked;
}
