// Chance: PCG32 written out here, so that a seed gives the same game on every
// machine and library version.
#include <cstdint>

#include "platform/kit.h"

namespace kit {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005u;
constexpr std::uint64_t kIncrement = 1442695040888963407u;  // odd: any stream would do

std::uint64_t state = 0;

std::uint32_t next32() {
    std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

}  // namespace

void seedRandom(int seed) {
    state = 0;
    next32();
    state += static_cast<std::uint32_t>(seed);
    next32();
}

int random(int max) {
    if (max <= 0) return 0;
    // Draws above the last whole multiple of the range are thrown back, so
    // that every value is equally likely.
    std::uint64_t range = static_cast<std::uint64_t>(max) + 1u;
    std::uint64_t limit = (std::uint64_t{1} << 32u) / range * range;
    std::uint64_t draw = next32();
    while (draw >= limit) draw = next32();
    return static_cast<int>(draw % range);
}

}  // namespace kit
