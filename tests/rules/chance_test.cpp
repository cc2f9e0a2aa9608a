// A game's chance: the same game for the same seed, every value equally likely.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "rules/chance.h"

namespace {

std::vector<int> draws(std::uint32_t seed, int max, int count) {
    Chance chance = chanceFromSeed(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(drawUpTo(chance, max));
    return values;
}

}  // namespace

TEST(Chance, TheSameSeedGivesTheSameSequence) {
    EXPECT_EQ(draws(1234, 99, 50), draws(1234, 99, 50));
    EXPECT_NE(draws(1234, 99, 50), draws(1235, 99, 50));
    EXPECT_NE(draws(0, 99, 50), draws(1, 99, 50));
}

TEST(Chance, GamesSideBySideDrawTheirOwnSequences) {
    Chance first = chanceFromSeed(1234);
    Chance second = chanceFromSeed(1234);
    std::vector<int> interleaved[2];
    for (int i = 0; i < 50; ++i) {
        interleaved[0].push_back(drawUpTo(first, 99));
        interleaved[1].push_back(drawUpTo(second, 99));
    }
    EXPECT_EQ(interleaved[0], draws(1234, 99, 50));
    EXPECT_EQ(interleaved[1], draws(1234, 99, 50));
}

TEST(Chance, ValuesStayWithinZeroAndMax) {
    struct Case {
        int max;
        int count;
    };
    for (Case c : {Case{0, 100}, Case{1, 1000}, Case{2, 1000}, Case{639, 5000}, Case{INT_MAX, 1000}}) {
        SCOPED_TRACE(c.max);
        std::vector<int> values = draws(7, c.max, c.count);
        bool reachedMax = false;
        for (int value : values) {
            ASSERT_GE(value, 0);
            ASSERT_LE(value, c.max);
            reachedMax = reachedMax || value == c.max;
        }
        if (c.max <= 2) {
            EXPECT_TRUE(reachedMax);
        }
    }
}

TEST(Chance, SmallRangesAreEven) {
    int counts[3] = {0, 0, 0};
    for (int value : draws(42, 2, 30000)) ++counts[value];
    // Three standard deviations of 10000 hits in 30000 draws is about 245.
    for (int count : counts) EXPECT_NEAR(count, 10000, 300);
}

TEST(Chance, LargeRangesShowNoModuloBias) {
    // 2^32 holds this range two and a half times: a plain remainder would
    // land in the lower half three times in five.
    const int max = 1717986917;
    int lower = 0;
    for (int value : draws(99, max, 20000)) lower += value <= max / 2 ? 1 : 0;
    EXPECT_NEAR(lower, 10000, 300);
}
