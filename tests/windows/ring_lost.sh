# A ring game under Wine, lost to arrows shot into the ground: the result
# shows the score and the rank title in Japanese, and the new ring best 0 is
# in the file over the stored -5 as it shows, the block best kept; leaving
# through "タイトル" keeps both.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
write_save -5 345
start_game_at_title

start_mode 0
cp "$SHOT" "$SHOTS/wine-ring.png"
lose_ring_game
wait_until 30 "the result lines" result_shown
cp "$SHOT" "$SHOTS/wine-result.png"
# The rank title of a score of 0, "天然", beside "称号": two dense kanji,
# where two question marks for a failed conversion come to a third as many
# white pixels.
check "no rank title drawn" [ "$(count_colour "$SHOT" 340 212 100 35 $WHITE)" -gt 150 ]
expect_save 0000000059010000

click_at 470 420                # "タイトル"
wait_until 30 "the title screen after the game" title_shown
expect_save 0000000059010000
click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0000000059010000
