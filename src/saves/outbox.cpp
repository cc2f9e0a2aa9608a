#include "saves/outbox.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/kit.h"

namespace {

constexpr const char* kReplayEnd = ".nrp";
// 16 characters of 4 bytes, each byte written as %XX: the longest name a
// board takes, and short enough for every file system's names.
constexpr std::size_t kLongestEncodedName = 16 * 4 * 3;
constexpr int kPlaceDigits = 8;

// Letters, digits, '-' and '_' stand for themselves; every other byte is %XX,
// which both a file name and a URL's query take.
std::string percentEncoded(const std::string& text) {
    std::string encoded;
    for (unsigned char c : text) {
        if ((c < 0x80 && std::isalnum(c) != 0) || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            encoded += escaped;
        }
    }
    return encoded;
}

bool isEncodedName(const std::string& name) {
    if (name.empty() || name.size() > kLongestEncodedName) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '%') {
            if (i + 2 >= name.size() || std::isxdigit(static_cast<unsigned char>(name[i + 1])) == 0 ||
                std::isxdigit(static_cast<unsigned char>(name[i + 2])) == 0) {
                return false;
            }
            i += 2;
        } else if ((std::isalnum(c) == 0 || c >= 0x80) && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

// A queued game's place and name from its file's name; false for a file
// that is not one.
bool readFileName(const std::string& file, long& place, std::string& name) {
    const std::string end = kReplayEnd;
    std::size_t dash = file.find('-');
    if (dash != static_cast<std::size_t>(kPlaceDigits) || file.size() <= dash + 1 + end.size() ||
        file.compare(file.size() - end.size(), end.size(), end) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < dash; ++i) {
        if (std::isdigit(static_cast<unsigned char>(file[i])) == 0) return false;
    }
    place = std::strtol(file.substr(0, dash).c_str(), nullptr, 10);
    name = file.substr(dash + 1, file.size() - dash - 1 - end.size());
    return isEncodedName(name);
}

std::string pathOf(const std::string& file) { return std::string(kOutboxFolder) + "/" + file; }

}  // namespace

std::string queueGame(const Replay& replay, const std::string& name) {
    const std::string encoded = percentEncoded(name);
    if (!isEncodedName(encoded) || !kit::makePlayerFolder(kOutboxFolder)) return "";
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    // Held while the place is chosen and taken: another copy of the game
    // queueing at the same moment takes the next.
    kit::lockPlayerFiles();
    long last = 0;
    for (const std::string& file : kit::listPlayerFolder(kOutboxFolder)) {
        long place = 0;
        std::string queuedName;
        if (readFileName(file, place, queuedName) && place > last) last = place;
    }
    char placeText[24];
    std::snprintf(placeText, sizeof(placeText), "%08ld", (last + 1) % 100000000);
    std::string path = pathOf(std::string(placeText) + "-" + encoded + kReplayEnd);
    bool written = kit::writePlayerFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    kit::unlockPlayerFiles();
    return written ? path : "";
}

bool oldestQueuedGame(QueuedGame& game) {
    // The names sort as their places: the digits lead, all of a length.
    for (const std::string& file : kit::listPlayerFolder(kOutboxFolder)) {
        long place = 0;
        std::string name;
        if (!readFileName(file, place, name)) continue;
        game.path = pathOf(file);
        game.name = name;
        return true;
    }
    return false;
}

bool removeQueuedGame(const QueuedGame& game) { return kit::removePlayerFile(game.path.c_str()); }
