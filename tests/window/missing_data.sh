# Without data/ the game shows "Now Loading..", names the first file it reads
# (the title's music) in an error box and ends with exit code 1 once the box
# is dismissed.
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
check "stderr does not name the file: $(cat "$WORK/stderr")" grep -q 'file = data/sound/opening.wav' "$WORK/stderr"

# With its pictures missing, the title shows first, as it needs none, and the
# first picture is named before a game can begin.
mkdir -p "$WORK/sounds-only/data"
ln -s "$REPO/data/sound" "$WORK/sounds-only/data/sound"
start_game "$WORK/sounds-only"
wait_for_error_box
SHOT=$(screenshot missing-pictures-box)
check "the title was not shown behind the box" [ "$(pixel "$SHOT" 400 580)" = 0,0,0 ]
xdotool key --window "$BOX" Return
expect_game_exit 1
check "stderr does not name the picture: $(cat "$WORK/stderr")" grep -q 'file = data/image/shooter.png' "$WORK/stderr"
