#include "saves/hiscores.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "platform/kit.h"

namespace {

const char* const kSavePath = "data/save.dat";
constexpr int kValueBytes = 4;
constexpr int kFileBytes = 2 * kValueBytes;

// Little-endian whatever the machine's own byte order.
int decodeValue(const unsigned char* bytes) {
    std::uint32_t value = 0;
    for (int i = kValueBytes - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return static_cast<std::int32_t>(value);
}

void encodeValue(int value, unsigned char* bytes) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < kValueBytes; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i) & 0xFF);
}

// The file's order: ring mode's best first.
int slotOf(GameMode mode) {
    assert((mode == GameMode::Ring || mode == GameMode::Block) && "the mode picks one of the two best scores");
    return mode == GameMode::Ring ? 0 : 1;
}

// Puts the values the file holds over those given: a short file gives only
// the values it holds whole, and anything past 8 bytes is ignored.
void readStored(int (&values)[2]) {
    unsigned char bytes[kFileBytes];
    int read = kit::readPlayerFile(kSavePath, bytes, kFileBytes);
    for (int i = 0; i < 2; ++i) {
        if (read >= (i + 1) * kValueBytes) values[i] = decodeValue(bytes + i * kValueBytes);
    }
}

}  // namespace

Hiscores::Hiscores() : best{0, 0} { readStored(best); }

int& Hiscores::bestOf(GameMode mode) { return best[slotOf(mode)]; }

int Hiscores::bestOf(GameMode mode) const { return best[slotOf(mode)]; }

bool Hiscores::save() const {
    // Read again and written under one hold, so that a best another copy of
    // the game wrote since this one read the file is kept.
    kit::lockPlayerFiles();
    int kept[2] = {best[0], best[1]};
    readStored(kept);
    unsigned char bytes[kFileBytes];
    for (int i = 0; i < 2; ++i) encodeValue(std::max(kept[i], best[i]), bytes + i * kValueBytes);
    bool written = kit::writePlayerFile(kSavePath, bytes, kFileBytes);
    kit::unlockPlayerFiles();
    return written;
}
