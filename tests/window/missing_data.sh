# Without data/ the game shows "Now Loading..", names the first image in an
# error box and ends with exit code 1 once the box is dismissed.
source "$(dirname "$0")/lib.sh"
start_display
mkdir -p "$WORK/game"
start_game
wait_for_error_box
shot=$(screenshot missing-data-box)
# "Now Loading.." in black at (20, 20), shown before the load began.
check "no loading message behind the box" [ "$(count_colour "$shot" 20 20 100 16 0,0,0)" -gt 30 ]
xdotool key --window "$BOX" Return

expect_game_exit 1
check "stderr does not name the file: $(cat "$WORK/stderr")" grep -q 'file = data/image/shooter.png' "$WORK/stderr"
