/*
 * Finds the title for a score in the mode's table and translates it on the way out, so a title
 * follows the language in use at the call.
 */
#include "play/rank_titles.h"

#include <cstddef>

#include "app/texts.h"

namespace {

struct RankRow {
    int scoreBelow;  // the row holds scores strictly below this, above the rows before it
    const char* title;
};

// Limits must rise, because the first row above the score wins. Here 49 takes the third row, 50
// the fourth, and 150 passes them all to the top rank.
constexpr RankRow kRingRanks[] = {
    {10, trLater("天然")},           {30, trLater("不器用")},     {50, trLater("ガサツ")},
    {70, trLater("やれば出来る子")}, {90, trLater("弓道部部長")}, {120, trLater("エルフの若頭")},
    {150, trLater("与一")},
};
const char* const kRingTopRank = trLater("名人");

constexpr RankRow kBlockRanks[] = {
    {30, trLater("おじいちゃん")}, {60, trLater("寝不足")},         {90, trLater("せっかち")},
    {140, trLater("センス○")},     {200, trLater("テクニシャン")},  {350, trLater("村一番の狩人")},
    {600, trLater("マサイ族")},    {1000, trLater("石器時代の神")},
};
const char* const kBlockTopRank = trLater("達人");

template <std::size_t N>
const char* pickRank(const RankRow (&rows)[N], const char* topRank, int score) {
    // A negative score falls into the first row.
    for (const RankRow& row : rows) {
        if (score < row.scoreBelow) return row.title;
    }
    return topRank;
}

}  // namespace

const char* rankTitleFor(GameMode mode, int score) {
    if (mode == GameMode::Ring) return tr(pickRank(kRingRanks, kRingTopRank, score));
    return tr(pickRank(kBlockRanks, kBlockTopRank, score));
}
