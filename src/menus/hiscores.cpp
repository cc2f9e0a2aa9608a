/*
 * Loads two scores from an 8-byte file on construction and writes them back on destruction or when
 * asked. Both directions share one byte layout, so the file reads the same on any machine. Without
 * a file both scores start at 0.
 */
#include "menus/hiscores.h"

#include <cstdint>
#include <cstdio>

namespace {

const char* const kSavePath = "data/save.dat";
constexpr int kValueBytes = 4;
constexpr int kFileBytes = 2 * kValueBytes;

// Little-endian whatever the machine's own byte order.
int decodeValue(const unsigned char* bytes) {
    std::uint32_t value = 0;
    // Starts from the highest byte: 2C 01 00 00 builds up 0, 0, 1, then 1 * 256 + 44 = 300.
    for (int i = kValueBytes - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return static_cast<std::int32_t>(value);
}

void encodeValue(int value, unsigned char* bytes) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < kValueBytes; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i) & 0xFF);
}

}  // namespace

Hiscores::Hiscores() : best{0, 0} {
    std::FILE* file = std::fopen(kSavePath, "rb");
    if (!file) return;
    unsigned char bytes[kFileBytes];
    // A short file keeps only the values it holds whole; anything past 8 bytes is ignored.
    std::size_t read = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    for (int i = 0; i < 2; ++i) {
        // With 6 bytes read, the first value loads and the second, needing 8, stays 0.
        if (read >= static_cast<std::size_t>((i + 1) * kValueBytes)) best[i] = decodeValue(bytes + i * kValueBytes);
    }
}

Hiscores::~Hiscores() { save(); }

void Hiscores::save() const {
    unsigned char bytes[kFileBytes];
    for (int i = 0; i < 2; ++i) encodeValue(best[i], bytes + i * kValueBytes);
    std::FILE* file = std::fopen(kSavePath, "wb");
    if (!file) return;
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fclose(file);
}
