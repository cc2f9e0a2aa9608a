#include "server/replay_check.h"

#include "replays/replay_check.h"

namespace {

// The version in a replay's header, read even where the rest of the file is
// one this game cannot decode.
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

CheckedGame checkGame(const std::uint8_t* bytes, std::size_t size) {
    CheckedGame checked;
    GameVersion version{};
    if (recordedBy(bytes, size, version) && !sameVersion(version, gameVersion())) {
        checked.otherVersion = true;
        checked.reason = "recorded by version " + versionText(version) + "; this server checks games of version " +
                         acceptedVersion();
        return checked;
    }
    const ReplayCheck check = checkReplayBytes(bytes, size);
    checked.reason = check.problem();
    if (!check.unreadable.empty()) return checked;
    checked.mode = modeName(check.replay.mode);
    checked.score = check.reached.score;
    checked.frames = check.reached.frames;
    checked.ok = check.ok();
    return checked;
}
