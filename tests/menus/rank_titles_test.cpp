/*
 * Checks the title a score earns in each mode, by a table of mode, score and expected title that
 * one parameterised test runs through rankTitleFor. Many cases stand right at a bound, where a
 * slip by one would show, and some at the extremes of int. A last test pins one title byte by
 * byte.
 */
#include "menus/rank_titles.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

struct RankCase {
    GameMode mode;
    int score;
    const char* title;
};

void PrintTo(const RankCase& c, std::ostream* out) { *out; }

class RankTitleTable : public testing::TestWithParam<RankCase> {};

TEST_P(RankTitleTable, ScoreBelowTheBoundTakesTheRow) {
    const RankCase& c = GetParam();
    EXPECT_EQ(std::string(rankTitleFor(c.mode, c.score)), c.title);
}

// A score equal to a bound already earns the next title: 9 stays in the first row, 10 takes the
// second; likewise 119 and 120, 149 and 150.
INSTANTIATE_TEST_SUITE_P(
    Ring, RankTitleTable,
    testing::Values(RankCase{GameMode::Ring, INT_MIN, "天然"}, RankCase{GameMode::Ring, -1, "天然"},
                    RankCase{GameMode::Ring, 0, "天然"}, RankCase{GameMode::Ring, 9, "天然"},
                    RankCase{GameMode::Ring, 10, "不器用"}, RankCase{GameMode::Ring, 29, "不器用"},
                    RankCase{GameMode::Ring, 30, "ガサツ"}, RankCase{GameMode::Ring, 50, "やれば出来る子"},
                    RankCase{GameMode::Ring, 70, "弓道部部長"}, RankCase{GameMode::Ring, 90, "エルフの若頭"},
                    RankCase{GameMode::Ring, 119, "エルフの若頭"}, RankCase{GameMode::Ring, 120, "与一"},
                    RankCase{GameMode::Ring, 149, "与一"}, RankCase{GameMode::Ring, 150, "名人"},
                    RankCase{GameMode::Ring, INT_MAX, "名人"}));

// The mode cast from 7 is expected to use the block titles: 1000 gives the block's top title, not
// the ring's.
INSTANTIATE_TEST_SUITE_P(
    Block, RankTitleTable,
    testing::Values(RankCase{GameMode::Block, -5, "おじいちゃん"}, RankCase{GameMode::Block, 29, "おじいちゃん"},
                    RankCase{GameMode::Block, 30, "寝不足"}, RankCase{GameMode::Block, 59, "寝不足"},
                    RankCase{GameMode::Block, 60, "せっかち"}, RankCase{GameMode::Block, 90, "センス○"},
                    RankCase{GameMode::Block, 139, "センス○"}, RankCase{GameMode::Block, 140, "テクニシャン"},
                    RankCase{GameMode::Block, 200, "村一番の狩人"}, RankCase{GameMode::Block, 350, "マサイ族"},
                    RankCase{GameMode::Block, 599, "マサイ族"}, RankCase{GameMode::Block, 600, "石器時代の神"},
                    RankCase{GameMode::Block, 999, "石器時代の神"}, RankCase{GameMode::Block, 1000, "達人"},
                    RankCase{GameMode::Block, INT_MAX, "達人"}, RankCase{static_cast<GameMode>(7), 1000, "達人"}));

// Written as bytes, so this check does not depend on how the compiler encodes this file's
// literals, as the tables above do. The score 100 lies in the row from 90 to 139.
TEST(RankTitle, SenseTitleEndsInTheWhiteCircle) {
    EXPECT_EQ(std::string(rankTitleFor(GameMode::Block, 100)), std::string("\x83\x5A\x83\x93\x83\x58\x81\x9B"));
}

}  // namespace
