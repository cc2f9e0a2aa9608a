#include "saves/carry_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/kit.h"
#include "saves/hiscores.h"
#include "saves/replay_files.h"

namespace {

// The file: "NEMORISD", format (u16), ring and block bests (2 x i32), the
// sizes of the ring and block best replays (2 x u32, 0 for none), those
// replay files' bytes, then the CRC-32 of everything before it (u32).
// Numbers are little-endian. A CRC finds a file broken on its way between
// machines; a save file itself holds its bests in the clear.
constexpr std::uint8_t kMagic[] = {'N', 'E', 'M', 'O', 'R', 'I', 'S', 'D'};
constexpr int kFormat = 1;
constexpr std::size_t kHeaderBytes = sizeof kMagic + 2 + 2 * 4 + 2 * 4;
constexpr std::size_t kChecksumBytes = 4;

constexpr GameMode kModes[2] = {GameMode::Ring, GameMode::Block};  // in the save file's order

std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

// The CRC-32 of zip and PNG.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = crcTable();
    std::uint32_t value = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) value = table[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
    return value ^ 0xFFFFFFFFu;
}

void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t take32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// A replay file carried as a mode's best: one the game can read, of that
// mode, that records that best. Watching it plays it through the rules first,
// as every replay.
bool isGameOfBest(const std::vector<std::uint8_t>& bytes, GameMode mode, int best) {
    Replay replay;
    return decodeReplay(bytes.data(), bytes.size(), replay).empty() && replay.mode == mode &&
           replay.result.score == best;
}

}  // namespace

std::vector<std::uint8_t> encodeCarryFile(const CarriedData& data) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put16(out, kFormat);
    for (int best : data.best) put32(out, static_cast<std::uint32_t>(best));
    for (const auto& replay : data.bestReplay) put32(out, static_cast<std::uint32_t>(replay.size()));
    for (const auto& replay : data.bestReplay) out.insert(out.end(), replay.begin(), replay.end());
    put32(out, crc32(out.data(), out.size()));
    return out;
}

bool looksLikeCarryFile(const std::uint8_t* bytes, std::size_t size) {
    return size >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

CarryProblem decodeCarryFile(const std::uint8_t* bytes, std::size_t size, CarriedData& data) {
    if (size == 0) return CarryProblem::Empty;
    if (size > static_cast<std::size_t>(kLargestCarryFileBytes)) return CarryProblem::TooLarge;
    if (std::memcmp(bytes, kMagic, std::min(size, sizeof kMagic)) != 0) return CarryProblem::Foreign;
    if (size < sizeof kMagic + 2) return CarryProblem::Truncated;
    const int format = bytes[sizeof kMagic] | bytes[sizeof kMagic + 1] << 8;
    if (format > kFormat) return CarryProblem::Newer;
    if (format < kFormat) return CarryProblem::Damaged;
    if (size < kHeaderBytes + kChecksumBytes) return CarryProblem::Truncated;

    const std::uint8_t* field = bytes + sizeof kMagic + 2;
    CarriedData read{};
    std::size_t replaySizes[2];
    for (int i = 0; i < 2; ++i) read.best[i] = static_cast<std::int32_t>(take32(field + 4 * i));
    for (int i = 0; i < 2; ++i) {
        replaySizes[i] = take32(field + 8 + 4 * i);
        if (replaySizes[i] > static_cast<std::size_t>(kLargestReplayBytes)) return CarryProblem::Damaged;
    }
    const std::size_t whole = kHeaderBytes + replaySizes[0] + replaySizes[1] + kChecksumBytes;
    if (size < whole) return CarryProblem::Truncated;
    if (size > whole) return CarryProblem::Damaged;
    if (crc32(bytes, size - kChecksumBytes) != take32(bytes + size - kChecksumBytes)) return CarryProblem::Damaged;

    const std::uint8_t* replay = bytes + kHeaderBytes;
    for (int i = 0; i < 2; ++i) {
        read.bestReplay[i].assign(replay, replay + replaySizes[i]);
        replay += replaySizes[i];
        if (!read.bestReplay[i].empty() && !isGameOfBest(read.bestReplay[i], kModes[i], read.best[i])) {
            return CarryProblem::BrokenReplay;
        }
    }
    data = std::move(read);
    return CarryProblem::None;
}

CarriedData gatherPlayerData(const Hiscores& bests) {
    kit::lockPlayerFiles();
    const Hiscores stored;
    CarriedData data{};
    for (int i = 0; i < 2; ++i) {
        data.best[i] = std::max(stored.best[i], bests.best[i]);
        std::vector<std::uint8_t> replay = bestReplayBytes(kModes[i]);
        if (!replay.empty() && isGameOfBest(replay, kModes[i], data.best[i])) data.bestReplay[i] = std::move(replay);
    }
    kit::unlockPlayerFiles();
    return data;
}

bool exportPlayerData(const Hiscores& bests) {
    const std::vector<std::uint8_t> bytes = encodeCarryFile(gatherPlayerData(bests));
    return kit::handOverPlayerFile(kCarryFilePath, bytes.data(), static_cast<int>(bytes.size()));
}

CarryImport importPlayerData(const std::uint8_t* bytes, std::size_t size, Hiscores& bests) {
    CarriedData carried;
    CarryImport outcome{decodeCarryFile(bytes, size, carried), 0};
    if (outcome.problem != CarryProblem::None) return outcome;
    // Read again and written under one hold, as a save is: a best another
    // copy of the game wrote meanwhile is weighed too, and kept.
    kit::lockPlayerFiles();
    const Hiscores stored;
    const int before[2] = {bests.best[0], bests.best[1]};
    bool raised[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        raised[i] = carried.best[i] > std::max(stored.best[i], bests.best[i]);
        if (raised[i]) bests.best[i] = carried.best[i];
    }
    if (bests.save()) {
        for (int i = 0; i < 2; ++i) {
            if (!raised[i]) continue;
            ++outcome.raised;
            if (!carried.bestReplay[i].empty()) keepBestReplay(kModes[i], carried.bestReplay[i]);
        }
    } else {
        std::copy(std::begin(before), std::end(before), bests.best);
        outcome.problem = CarryProblem::NotSaved;
    }
    kit::unlockPlayerFiles();
    return outcome;
}

CarryImport importCarryFile(const char* path, bool playerFile, Hiscores& bests) {
    // One byte past the largest, to tell a file too large from one just large enough.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kLargestCarryFileBytes) + 1);
    const int size = playerFile ? kit::readPlayerFile(path, bytes.data(), static_cast<int>(bytes.size()))
                                : kit::readFileAt(path, bytes.data(), static_cast<int>(bytes.size()));
    if (size < 0) return {CarryProblem::Missing, 0};
    return importPlayerData(bytes.data(), static_cast<std::size_t>(size), bests);
}
