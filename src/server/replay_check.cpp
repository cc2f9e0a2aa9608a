/*
 * Judges a submitted replay from its bytes: checkGame() first turns away a game recorded by
 * another version, then has the rest played through and copies out mode, score and frames.
 */
#include "server/replay_check.h"

#include "replays/replay_check.h"

namespace {

bool sameVersion(const GameVersion& a, const GameVersion& b) {
    return a.major == b.major && a.minor == b.minor && a.patch == b.patch;
}

}  // namespace

std::string acceptedVersion() { return versionText(gameVersion()); }

CheckedGame checkGame(const std::uint8_t* bytes, std::size_t size) {
    CheckedGame checked;
    GameVersion version{};
    if (recordedVersion(bytes, size, version) && !sameVersion(version, gameVersion())) {
        checked.otherVersion = true;
        checked.reason = "recorded by version " + versionText(version) + "; this server checks games of version " +
                         acceptedVersion();
        return checked;
    }
    const ReplayCheck check = checkReplayBytes(bytes, size);
    checked.reason = check.problem();
    // An unreadable replay has no result to copy: the fields keep their defaults, and `ok` stays
    // false.
    if (!check.unreadable.empty()) return checked;
    checked.mode = modeName(check.replay.mode);
    checked.score = check.reached.score;
    checked.frames = check.reached.frames;
    checked.ok = check.ok();
    return checked;
}
