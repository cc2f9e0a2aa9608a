#include "rules/chance.h"

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005u;
constexpr std::uint64_t kIncrement = 1442695040888963407u;  // odd: any stream would do

std::uint32_t next32(Chance& chance) {
    const std::uint64_t old = chance.state;
    chance.state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

}  // namespace

Chance chanceFromSeed(std::uint32_t seed) {
    Chance chance{0};
    next32(chance);
    chance.state += seed;
    next32(chance);
    return chance;
}

int drawUpTo(Chance& chance, int max) {
    if (max <= 0) return 0;
    // Draws above the last whole multiple of the range are thrown back, so
    // that every value is equally likely.
    const std::uint64_t range = static_cast<std::uint64_t>(max) + 1u;
    const std::uint64_t limit = (std::uint64_t{1} << 32u) / range * range;
    std::uint64_t draw = next32(chance);
    while (draw >= limit) draw = next32(chance);
    return static_cast<int>(draw % range);
}
