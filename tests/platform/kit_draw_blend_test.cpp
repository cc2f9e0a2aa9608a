// The row blenders as pure functions over rows of pixels, without a window:
// every path the build has against the one formula each row must follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit_draw.h"

namespace {

using kit::sdl::BlendPath;

struct Path {
    const char* name;
    BlendPath path;
};
const Path kPaths[] = {{"plain", BlendPath::Plain},
                       {"SSE2", BlendPath::Sse2},
                       {"SSE2 halving", BlendPath::HalfSse2},
                       {"AVX2", BlendPath::Avx2}};

constexpr int kLongestRow = 27;  // pixels: three groups of eight, a group of four and a few over
constexpr int kAlignments = 4;   // pixel offsets from a 16-byte boundary
constexpr int kGuard = 2;        // pixels either side that no blend may touch

// Channel values for the rows: both extremes and their neighbours among others.
std::uint8_t channel(std::uint32_t& seed) {
    static const std::uint8_t kLevels[] = {0, 255, 1, 254, 127, 128, 64, 200};
    seed = seed * 1103515245u + 12345u;
    std::uint32_t pick = seed >> 16;
    return pick % 3 == 0 ? static_cast<std::uint8_t>(pick >> 2) : kLevels[(pick >> 2) % 8];
}

std::uint32_t pixel(std::uint8_t alpha, std::uint32_t& seed) {
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(channel(seed)) << 16 |
           static_cast<std::uint32_t>(channel(seed)) << 8 | channel(seed);
}

// The exact weighing of a byte towards a colour byte, rounded.
std::uint8_t weighed(unsigned byte, unsigned colour, unsigned weight) {
    return static_cast<std::uint8_t>((colour * weight + byte * (255 - weight) + 127) / 255);
}

// What a box row's byte `i` of `count` must become. At weight 128 the halving
// path takes the rounded-up average over whole groups of four pixels.
std::uint8_t expectedBoxByte(BlendPath path, int i, int count, unsigned byte, unsigned colour, unsigned weight) {
    if (path == BlendPath::HalfSse2 && weight == 128 && i < count / 16 * 16) {
        return static_cast<std::uint8_t>((byte + colour + 1) / 2);
    }
    return weighed(byte, colour, weight);
}

// What a canvas pixel must become under a sprite pixel: SDL's blend, weighed
// alpha truncated, each channel's sum divided by 255 and truncated; a pixel
// whose weighed alpha is 0 is left alone.
std::uint32_t expectedPixel(std::uint32_t under, std::uint32_t from, unsigned weight) {
    unsigned alpha = (from >> 24) * weight / 255;
    if (alpha == 0) return under;
    std::uint32_t blended = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        unsigned sum = (from >> shift & 0xFFu) * alpha + (under >> shift & 0xFFu) * (255 - alpha);
        blended |= (sum / 255) << shift;
    }
    return blended;
}

// The sprite rows a figure gives: clear pixels keep their colour channels,
// which must never show.
enum class Row { Mixed, ClearEnds, AllClear, AllOpaque };
const char* const kRowNames[] = {"mixed", "clear ends", "all clear", "all opaque"};

std::uint8_t alphaOf(Row row, int i, int length, std::uint32_t& seed) {
    switch (row) {
        case Row::Mixed:
            return channel(seed);
        case Row::ClearEnds:
            return i < 2 || i >= length - 2 ? 0 : (i % 3 == 0 ? channel(seed) : 255);
        case Row::AllClear:
            return 0;
        case Row::AllOpaque:
            return 255;
    }
    return 0;
}

// One row of the table: how it is blended, and where and how long it is.
struct RowCase {
    const Path& path;
    int weight;
    int length;  // pixels
    int offset;  // pixels from a 16-byte boundary
    std::uint32_t seed;

    std::string where(const char* row) const {
        return std::string(path.name) + ", weight " + std::to_string(weight) + ", " + std::to_string(length) +
               " pixels from offset " + std::to_string(offset) + ", " + row;
    }
};

// Every row case, through every path this build has. `check` blends one case
// and returns what went wrong, or nothing; the first fault of each path is
// told in full.
template <class Check>
void forEveryRow(Check check) {
    for (const Path& path : kPaths) {
        if (!kit::sdl::hasBlendPath(path.path)) continue;
        int faults = 0;
        for (int weight = 0; weight <= 255; ++weight) {
            for (int length = 0; length <= kLongestRow; ++length) {
                for (int offset = 0; offset < kAlignments; ++offset) {
                    auto seed = static_cast<std::uint32_t>(weight * 7919 + length * 131 + offset);
                    std::string fault = check(RowCase{path, weight, length, offset, seed});
                    if (!fault.empty() && faults++ == 0) ADD_FAILURE() << fault;
                }
            }
        }
        EXPECT_EQ(faults, 0) << path.name;
    }
}

// 16-byte aligned rows with room for every offset and a guard either side.
constexpr int kRowRoom = kGuard + kAlignments + kLongestRow + kGuard;

TEST(RowBlenders, SpriteRowsBlendByTheirAlphaOnEveryPath) {
    forEveryRow([](RowCase c) -> std::string {
        for (Row row : {Row::Mixed, Row::ClearEnds, Row::AllClear, Row::AllOpaque}) {
            alignas(16) std::uint32_t canvas[kRowRoom];
            alignas(16) std::uint32_t sprite[kRowRoom];
            for (std::uint32_t& under : canvas) under = pixel(channel(c.seed), c.seed);
            for (int i = 0; i < c.length; ++i) sprite[c.offset + i] = pixel(alphaOf(row, i, c.length, c.seed), c.seed);
            std::vector<std::uint32_t> before(std::begin(canvas), std::end(canvas));
            int first = kGuard + c.offset;
            kit::sdl::blendPixelRowBy(c.path.path, canvas + first, sprite + c.offset, c.length,
                                      static_cast<std::uint8_t>(c.weight));
            for (int i = 0; i < kRowRoom; ++i) {
                int inRow = i - first;
                std::uint32_t expected = inRow >= 0 && inRow < c.length
                                             ? expectedPixel(before[i], sprite[c.offset + inRow], c.weight)
                                             : before[i];
                if (canvas[i] != expected) {
                    std::ostringstream fault;
                    fault << c.where(kRowNames[static_cast<int>(row)]) << ": pixel " << inRow << " is " << std::hex
                          << canvas[i] << ", expected " << expected;
                    return fault.str();
                }
            }
        }
        return {};
    });
}

TEST(RowBlenders, BoxRowsWeighTowardsTheColourOnEveryPath) {
    const std::uint8_t kColours[][4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 0, 1, 254}, {40, 128, 127, 0}};
    forEveryRow([&kColours](RowCase c) -> std::string {
        for (const auto& colour : kColours) {
            alignas(16) std::uint8_t bytes[kRowRoom * 4];
            for (std::uint8_t& byte : bytes) byte = channel(c.seed);
            std::vector<std::uint8_t> before(std::begin(bytes), std::end(bytes));
            int first = (kGuard + c.offset) * 4;
            int count = c.length * 4;
            kit::sdl::blendRowBy(c.path.path, bytes + first, count, colour, static_cast<std::uint8_t>(c.weight));
            for (int i = 0; i < kRowRoom * 4; ++i) {
                int inRow = i - first;
                std::uint8_t expected =
                    inRow >= 0 && inRow < count
                        ? expectedBoxByte(c.path.path, inRow, count, before[i], colour[inRow % 4], c.weight)
                        : before[i];
                if (bytes[i] != expected) {
                    return c.where("box") + ": byte " + std::to_string(inRow) + " is " + std::to_string(bytes[i]) +
                           ", expected " + std::to_string(expected);
                }
            }
        }
        return {};
    });
}

}  // namespace
