# Two copies of the game, each in a window of its own, on one save file: a
# ring best made in one and a block best made in the other are both kept,
# whatever order the two write in and however stale either's copy of the
# file is. Each window is on a display of its own, so that neither covers
# the other.
source "$(dirname "$0")/lib.sh"
make_game_folder
write_save -1 -1

start_display
DISPLAY_A=$DISPLAY XVFB_A=$XVFB_PID
start_game_at_title
GAME_A=$GAME_PID
rm "$WORK/display"
start_display
DISPLAY_B=$DISPLAY
start_game_at_title
GAME_B=$GAME_PID
trap 'status=$?; kill "$GAME_A" "$XVFB_A" 2>/dev/null; cleanup $status' EXIT

window_a() { export DISPLAY=$DISPLAY_A; GAME_PID=$GAME_A; }
window_b() { export DISPLAY=$DISPLAY_B; GAME_PID=$GAME_B; }

window_a
start_mode 0
lose_ring_game
wait_until 30 "the result lines in window A" result_shown
expect_save 00000000ffffffff
click_at 470 420                # "タイトル": A's title holds ring 0, block -1
wait_until 30 "A's title screen" title_shown

window_b
start_mode 1
xdotool mousemove 400 100
wait_until 60 "the end of the block game in window B" banner_shown
wait_until 30 "the result lines in window B" result_shown
check "no NEW in window B" [ "$(count_colour "$SHOT" 550 295 100 45 $NEW_ORANGE)" -gt 20 ]
expect_save 0000000000000000
click_at 470 420
wait_until 30 "B's title screen" title_shown

window_a
click_at 400 440                # "終了": A's title writes what it read
expect_game_exit 0
expect_save 0000000000000000
GAME_A=

window_b
click_at 400 440
expect_game_exit 0
expect_save 0000000000000000
