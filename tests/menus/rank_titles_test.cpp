#include "menus/rank_titles.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

struct RankCase {
    int mode;
    int score;
    const char* title;
};

void PrintTo(const RankCase& c, std::ostream* out) { *out; }

class RankTitleTable : public testing::TestWithParam<RankCase> {};

TEST_P(RankTitleTable, ScoreBelowTheBoundTakesTheRow) {
    const RankCase& c = GetParam();
    EXPECT_EQ(std::string(rankTitleFor(c.mode, c.score)), c.title);
}

INSTANTIATE_TEST_SUITE_P(Ring, RankTitleTable,
                         testing::Values(RankCase{0, INT_MIN, "天然"}, RankCase{0, -1, "天然"}, RankCase{0, 0, "天然"},
                                         RankCase{0, 9, "天然"}, RankCase{0, 10, "不器用"}, RankCase{0, 29, "不器用"},
                                         RankCase{0, 30, "ガサツ"}, RankCase{0, 50, "やれば出来る子"},
                                         RankCase{0, 70, "弓道部部長"}, RankCase{0, 90, "エルフの若頭"},
                                         RankCase{0, 119, "エルフの若頭"}, RankCase{0, 120, "与一"},
                                         RankCase{0, 149, "与一"}, RankCase{0, 150, "名人"},
                                         RankCase{0, INT_MAX, "名人"}));

INSTANTIATE_TEST_SUITE_P(Block, RankTitleTable,
                         testing::Values(RankCase{1, -5, "おじいちゃん"}, RankCase{1, 29, "おじいちゃん"},
                                         RankCase{1, 30, "寝不足"}, RankCase{1, 59, "寝不足"},
                                         RankCase{1, 60, "せっかち"}, RankCase{1, 90, "センス○"},
                                         RankCase{1, 139, "センス○"}, RankCase{1, 140, "テクニシャン"},
                                         RankCase{1, 200, "村一番の狩人"}, RankCase{1, 350, "マサイ族"},
                                         RankCase{1, 599, "マサイ族"}, RankCase{1, 600, "石器時代の神"},
                                         RankCase{1, 999, "石器時代の神"}, RankCase{1, 1000, "達人"},
                                         RankCase{1, INT_MAX, "達人"}, RankCase{7, 1000, "達人"}));

TEST(RankTitle, SenseTitleEndsInTheWhiteCircle) {
    EXPECT_EQ(std::string(rankTitleFor(1, 100)), std::string("\x83\x5A\x83\x93\x83\x58\x81\x9B"));
}

}  // namespace
