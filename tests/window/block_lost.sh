# A block game lost by letting two birds fall through: "GAME OVER", the
# result, "リトライ" into a new countdown of block mode, then the window closed
# with the save file intact.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
start_game_at_title

start_mode 1
screenshot block-play >/dev/null
xdotool mousemove 400 100
wait_until 60 "the end of the block game" banner_shown
cp "$SHOT" "$SHOTS/block-lost-banner.png"
check "no veil over the field: sky $(pixel "$SHOT" $SKY_X $SKY_Y), was $SKY" field_veiled

wait_until 30 "the result lines" result_shown
cp "$SHOT" "$SHOTS/block-lost-result.png"
check "NEW shown for a score of 0" [ "$(count_colour "$SHOT" 550 295 100 45 $NEW_ORANGE)" -eq 0 ]

click_at 230 420                # "リトライ"
wait_until 30 "READY? of the new game" ready_shown
cp "$SHOT" "$SHOTS/block-retry-ready.png"
check "the new countdown is veiled" field_clear
# Two full lives, level 1 of block mode and score 0, as at the first start.
check "the new game's lives, level or score differ from a fresh block game" \
  [ "$(box_signature "$SHOT" 0 0 800 90)" = "$(box_signature "$READY_SHOT" 0 0 800 90)" ]
expect_save 0000000000000000

close_game_window
expect_game_exit 0
expect_save 0000000000000000
