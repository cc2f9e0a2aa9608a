// The row blenders as pure functions over rows of pixels, without a window:
// every path the build has against the one formula each row must follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit_draw.h"

namespace {

using kit::sdl::BlendPath;

struct Path {
    const char* name;
    BlendPath path;
};
const Path kPaths[] = {{"plain", BlendPath::Plain}, {"SSE2", BlendPath::Sse2}, {"SSE2 halving", BlendPath::HalfSse2}};

constexpr int kLongestRow = 19;  // pixels: four groups of four and a few over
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

std::string where(const Path& path, int weight, int length, int offset, const char* row) {
    return std::string(path.name) + ", weight " + std::to_string(weight) + ", " + std::to_string(length) +
           " pixels from offset " + std::to_string(offset) + ", " + row;
}

TEST(RowBlenders, SpriteRowsBlendByTheirAlphaOnEveryPath) {
    for (const Path& path : kPaths) {
        if (!kit::sdl::hasBlendPath(path.path)) continue;
        int failures = 0;
        for (int weight = 0; weight <= 255; ++weight) {
            for (int length = 0; length <= kLongestRow; ++length) {
                for (int offset = 0; offset < kAlignments; ++offset) {
                    for (Row row : {Row::Mixed, Row::ClearEnds, Row::AllClear, Row::AllOpaque}) {
                        std::uint32_t seed = static_cast<std::uint32_t>(weight * 7919 + length * 131 + offset);
                        // 16-byte aligned storage, so that `offset` is the row's true alignment.
                        alignas(16) std::uint32_t canvas[kGuard + kAlignments + kLongestRow + kGuard];
                        alignas(16) std::uint32_t sprite[kAlignments + kLongestRow];
                        for (std::uint32_t& under : canvas) under = pixel(channel(seed), seed);
                        for (int i = 0; i < length; ++i)
                            sprite[offset + i] = pixel(alphaOf(row, i, length, seed), seed);
                        std::vector<std::uint32_t> before(std::begin(canvas), std::end(canvas));
                        std::uint32_t* start = canvas + kGuard + offset;
                        kit::sdl::blendPixelRowBy(path.path, start, sprite + offset, length,
                                                  static_cast<std::uint8_t>(weight));
                        for (int i = 0; i < static_cast<int>(before.size()); ++i) {
                            int inRow = i - kGuard - offset;
                            std::uint32_t expected = inRow >= 0 && inRow < length
                                                         ? expectedPixel(before[i], sprite[offset + inRow], weight)
                                                         : before[i];
                            if (canvas[i] != expected && failures++ == 0) {
                                ADD_FAILURE() << where(path, weight, length, offset, kRowNames[static_cast<int>(row)])
                                              << ": pixel " << inRow << " is " << std::hex << canvas[i] << ", expected "
                                              << expected;
                            }
                        }
                    }
                }
            }
        }
        EXPECT_EQ(failures, 0) << path.name;
    }
}

TEST(RowBlenders, BoxRowsWeighTowardsTheColourOnEveryPath) {
    const std::uint8_t kColours[][4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 0, 1, 254}, {40, 128, 127, 0}};
    for (const Path& path : kPaths) {
        if (!kit::sdl::hasBlendPath(path.path)) continue;
        int failures = 0;
        for (int weight = 0; weight <= 255; ++weight) {
            for (int length = 0; length <= kLongestRow; ++length) {
                for (int offset = 0; offset < kAlignments; ++offset) {
                    for (const auto& colour : kColours) {
                        std::uint32_t seed = static_cast<std::uint32_t>(weight * 7919 + length * 131 + offset);
                        constexpr int kBytes = (kGuard + kAlignments + kLongestRow + kGuard) * 4;
                        alignas(16) std::uint8_t bytes[kBytes];
                        for (std::uint8_t& byte : bytes) byte = channel(seed);
                        std::vector<std::uint8_t> before(std::begin(bytes), std::end(bytes));
                        int first = (kGuard + offset) * 4;
                        int count = length * 4;
                        kit::sdl::blendRowBy(path.path, bytes + first, count, colour,
                                             static_cast<std::uint8_t>(weight));
                        for (int i = 0; i < kBytes; ++i) {
                            int inRow = i - first;
                            std::uint8_t expected =
                                inRow >= 0 && inRow < count
                                    ? expectedBoxByte(path.path, inRow, count, before[i], colour[inRow % 4], weight)
                                    : before[i];
                            if (bytes[i] != expected && failures++ == 0) {
                                ADD_FAILURE() << where(path, weight, length, offset, "box") << ": byte " << inRow
                                              << " is " << int{bytes[i]} << ", expected " << int{expected};
                            }
                        }
                    }
                }
            }
        }
        EXPECT_EQ(failures, 0) << path.name;
    }
}

}  // namespace
