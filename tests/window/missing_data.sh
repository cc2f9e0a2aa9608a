# Without data/ the game shows "Now Loading..", names the first image in an
# error box and ends with exit code 1 once the box is dismissed.
source "$(dirname "$0")/lib.sh"
start_display
mkdir -p "$WORK/game"
start_game
wait_for_error_box
shot=$(screenshot missing-data-box)
# "Now Loading.." in black at (20, 20), shown before the load began.
[ "$(count_colour "$shot" 20 20 100 16 0,0,0)" -gt 30 ] || fail "no loading message behind the box"
xdotool key --window "$BOX" Return

expect_game_exit 1
grep -q 'file = data/image/shooter.png' "$WORK/stderr" || fail "stderr does not name the file: $(cat "$WORK/stderr")"
echo "1 passed, 0 failed"
