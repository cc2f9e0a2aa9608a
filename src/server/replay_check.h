// A replay played through the game's own rules, as `nemoris --verify` plays
// it: the score is what the game comes to, never what the file says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CheckedGame {
    bool ok = false;
    std::string mode;  // "ring" or "block"
    int score = 0;
    std::int64_t frames = 0;
    std::string reason;         // when not ok: the verifier's one line
    bool otherVersion = false;  // not ok because another version of the game recorded it
};

// Played through the rules, each call a game of its own: any number at once.
CheckedGame checkGame(const std::uint8_t* bytes, std::size_t size);
// The versions of the game whose games this server checks, e.g. "1.0.0".
std::string acceptedVersion();
