# A game that beats the stored best: with a ring best of -1 on disk, a lost
# ring game of score 0 is a new best. The result shows "NEW", the file holds
# 0 as soon as the result shows, and the title's bar shows 0 for ring mode,
# also after a restart.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
printf '\xff\xff\xff\xff\x00\x00\x00\x00' >"$WORK/game/data/save.dat"

bar() { box_signature "$SHOT" 0 526 370 74; }
bar_is() { [ "$(bar)" = "$1" ]; }
bar_is_not() { [ "$(bar)" != "$1" ]; }

xdotool mousemove 100 100
start_game_at_title
shows_zero=$(bar)              # nothing hovered yet: "ハイスコア:0"
xdotool mousemove 400 300
wait_until 30 "the ring best in the bar" bar_is_not "$shows_zero"
cp "$SHOT" "$SHOTS/result-best-title-before.png"

start_mode 0
lose_ring_game
wait_until 30 "the result lines" result_shown
cp "$SHOT" "$SHOTS/result-best-result.png"
check "no NEW beside the new best" [ "$(count_colour "$SHOT" 550 295 100 45 $NEW_ORANGE)" -gt 20 ]
check "the best line does not show the game's score" \
  [ "$(white_signature "$SHOT" 340 170 100 40)" = "$(white_signature "$SHOT" 340 300 100 40)" ]
expect_save 0000000000000000     # written as the result is known
check "the line that the best was not saved shows" [ "$(count_colour "$SHOT" 100 345 600 40 $WHITE)" -eq 0 ]

click_at 470 420                # "タイトル"
wait_until 30 "the title screen after the game" title_shown
expect_save 0000000000000000
xdotool mousemove 400 300
sleep 0.5
SHOT=$(screenshot result-best-title-back)
check "the bar does not show the new ring best 0" bar_is "$shows_zero"
close_game_window
expect_game_exit 0
expect_save 0000000000000000

xdotool mousemove 100 100
start_game
check "no game window after the restart" [ -n "$(game_window)" ]
wait_until 30 "the title screen after the restart" title_shown
xdotool mousemove 400 300
sleep 0.5
SHOT=$(screenshot result-best-title-after)
check "the bar shows another ring best than 0 after the restart" bar_is "$shows_zero"
click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0000000000000000
