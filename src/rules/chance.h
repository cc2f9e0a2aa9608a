// A game's own chance: PCG32 written out here, so that a seed gives the same
// game on every machine and library version, and each game draws from its
// own stream, however many are played at once.
#pragma once

#include <cstdint>

struct Chance {
    std::uint64_t state;
};

Chance chanceFromSeed(std::uint32_t seed);
// A whole number from 0 to max inclusive, each equally likely.
int drawUpTo(Chance& chance, int max);
