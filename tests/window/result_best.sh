# A game that beats the stored best: from no save file, a block game that
# hits a bird is a new best. The result shows "NEW", the file holds the best
# as soon as the result shows, and the title's bar shows it for block mode,
# also after a restart.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder

bar() { box_signature "$SHOT" 0 526 370 74; }
bar_is() { [ "$(bar)" = "$1" ]; }
bar_is_not() { [ "$(bar)" != "$1" ]; }
# The bar with the mouse on "ブロックモード".
block_bar_shot() {
  xdotool mousemove 400 370
  sleep 0.5
  SHOT=$(screenshot "$1")
}

xdotool mousemove 100 100
start_game_at_title
shows_zero=$(bar)              # nothing hovered yet: "ハイスコア:0"
block_bar_shot result-best-title-before
check "the bar shows a block best other than 0 with no save file" bar_is "$shows_zero"

make_block_best
cp "$SHOT" "$SHOTS/result-best-result.png"
check "the best line does not show the game's score" \
  [ "$(white_signature "$SHOT" 340 170 100 40)" = "$(white_signature "$SHOT" 340 300 100 40)" ]
expect_block_best                # written as the result is known
check "the line that the best was not saved shows" [ "$(count_colour "$SHOT" 100 345 600 40 $WHITE)" -eq 0 ]

click_at 470 420                # "タイトル"
wait_until 30 "the title screen after the game" title_shown
expect_bests "0 $BLOCK_BEST"
block_bar_shot result-best-title-back
check "the bar does not show the new block best" bar_is_not "$shows_zero"
shows_best=$(bar)
close_game_window
expect_game_exit 0
expect_bests "0 $BLOCK_BEST"

xdotool mousemove 100 100
start_game
check "no game window after the restart" [ -n "$(game_window)" ]
wait_until 30 "the title screen after the restart" title_shown
block_bar_shot result-best-title-after
check "the bar shows another block best after the restart" bar_is "$shows_best"
click_at 400 440                # "終了"
expect_game_exit 0
expect_bests "0 $BLOCK_BEST"
