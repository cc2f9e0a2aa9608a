#include "play/rank_titles.h"

#include <cstddef>

namespace {

struct RankRow {
    int scoreBelow;  // the row holds scores strictly below this, above the rows before it
    const char* title;
};

constexpr RankRow kRingRanks[] = {
    {10, "天然"},       {30, "不器用"},        {50, "ガサツ"}, {70, "やれば出来る子"},
    {90, "弓道部部長"}, {120, "エルフの若頭"}, {150, "与一"},
};
const char* const kRingTopRank = "名人";

constexpr RankRow kBlockRanks[] = {
    {30, "おじいちゃん"},  {60, "寝不足"},        {90, "せっかち"},  {140, "センス○"},
    {200, "テクニシャン"}, {350, "村一番の狩人"}, {600, "マサイ族"}, {1000, "石器時代の神"},
};
const char* const kBlockTopRank = "達人";

template <std::size_t N>
const char* pickRank(const RankRow (&rows)[N], const char* topRank, int score) {
    for (const RankRow& row : rows) {
        if (score < row.scoreBelow) return row.title;
    }
    return topRank;
}

}  // namespace

const char* rankTitleFor(GameMode mode, int score) {
    if (mode == GameMode::Ring) return pickRank(kRingRanks, kRingTopRank, score);
    return pickRank(kBlockRanks, kBlockTopRank, score);
}
