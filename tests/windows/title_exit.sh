# The unzipped game under Wine: the title comes up with its black bar, its
# logo and the entry under the mouse lit; "終了" ends the game with exit code
# 0 and a new save file beside it holding two zero scores.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
xdotool mousemove 400 300       # over "リングモード"
start_game_at_title
wait_until 30 "the lit entry under the mouse" \
  eval '[ "$(count_colour "$SHOT" 300 280 200 45 255,122,0)" -gt 100 ]'
cp "$SHOT" "$SHOTS/wine-title.png"
check "no logo" [ "$(count_colour "$SHOT" 230 100 240 80 0,0,0)" -gt 1000 ]
check "an entry away from the mouse is lit" [ "$(count_colour "$SHOT" 300 350 200 45 255,122,0)" -eq 0 ]

click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0000000000000000
