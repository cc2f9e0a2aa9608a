# A ring game under Wine, lost to arrows shot into the ground after a block
# best made by play from no save file: the result shows the score and the
# rank title in Japanese; the block best is in the file as its result shows,
# and the ring game's result and "タイトル" keep it.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
start_game_at_title
make_block_best
expect_block_best
click_at 470 420                # "タイトル"
wait_until 30 "the title screen after the block game" title_shown

start_mode 0
cp "$SHOT" "$SHOTS/wine-ring.png"
lose_ring_game
wait_until 30 "the result lines" result_shown
cp "$SHOT" "$SHOTS/wine-result.png"
# The rank title of a score of 0, "天然", beside "称号": two dense kanji,
# where two question marks for a failed conversion come to a third as many
# white pixels.
check "no rank title drawn" [ "$(count_colour "$SHOT" 340 212 100 35 $WHITE)" -gt 150 ]
expect_bests "0 $BLOCK_BEST"

click_at 470 420                # "タイトル"
wait_until 30 "the title screen after the game" title_shown
expect_bests "0 $BLOCK_BEST"
click_at 400 440                # "終了"
expect_game_exit 0
expect_bests "0 $BLOCK_BEST"
