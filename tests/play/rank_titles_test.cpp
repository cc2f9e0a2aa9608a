/*
 * Checks the title given for a score in each game mode. Both case tables feed one parameterized
 * test, which looks up the title and compares it as text; a separate test pins one title byte for
 * byte.
 */
#include "play/rank_titles.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

constexpr GameMode kRing = GameMode::Ring;
constexpr GameMode kBlock = GameMode::Block;

struct RankCase {
    GameMode mode;
    int score;
    const char* title;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RankCase.
void PrintTo(const RankCase& c, std::ostream* out) {
    *out << "mode " << static_cast<int>(c.mode) << ", score " << c.score;
}

class RankTitleTable : public testing::TestWithParam<RankCase> {};

TEST_P(RankTitleTable, ScoreBelowTheBoundTakesTheRow) {
    const RankCase& c = GetParam();
    // Wrapping one side in std::string compares characters; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(std::string(rankTitleFor(c.mode, c.score)), c.title);
}

// A bound belongs to the row above it: 29 still gives "不器用", 30 already "ガサツ". INT_MIN and INT_MAX
// show the end rows are open.
const RankCase kRingCases[] = {{kRing, INT_MIN, "天然"},    {kRing, -1, "天然"},           {kRing, 0, "天然"},
                               {kRing, 9, "天然"},          {kRing, 10, "不器用"},         {kRing, 29, "不器用"},
                               {kRing, 30, "ガサツ"},       {kRing, 50, "やれば出来る子"}, {kRing, 70, "弓道部部長"},
                               {kRing, 90, "エルフの若頭"}, {kRing, 119, "エルフの若頭"},  {kRing, 120, "与一"},
                               {kRing, 149, "与一"},        {kRing, 150, "名人"},          {kRing, INT_MAX, "名人"}};
INSTANTIATE_TEST_SUITE_P(Ring, RankTitleTable, testing::ValuesIn(kRingCases));

// The last case casts 7, neither mode used here, and expects the block title for 1000, not ring's
// "名人".
const RankCase kBlockCases[] = {{kBlock, -5, "おじいちゃん"},  {kBlock, 29, "おじいちゃん"},
                                {kBlock, 30, "寝不足"},        {kBlock, 59, "寝不足"},
                                {kBlock, 60, "せっかち"},      {kBlock, 90, "センス○"},
                                {kBlock, 139, "センス○"},      {kBlock, 140, "テクニシャン"},
                                {kBlock, 200, "村一番の狩人"}, {kBlock, 350, "マサイ族"},
                                {kBlock, 599, "マサイ族"},     {kBlock, 600, "石器時代の神"},
                                {kBlock, 999, "石器時代の神"}, {kBlock, 1000, "達人"},
                                {kBlock, INT_MAX, "達人"},     {static_cast<GameMode>(7), 1000, "達人"}};
INSTANTIATE_TEST_SUITE_P(Block, RankTitleTable, testing::ValuesIn(kBlockCases));

// Hex escapes keep their bytes whatever encoding the compiler gives ordinary literals.
TEST(RankTitle, SenseTitleEndsInTheWhiteCircle) {
    EXPECT_EQ(std::string(rankTitleFor(kBlock, 100)), std::string("\x83\x5A\x83\x93\x83\x58\x81\x9B"));
}

}  // namespace
