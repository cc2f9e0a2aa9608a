# Without data/ the game shows "Now Loading..", names the first image in an
# error box and ends with exit code 1 once the box is dismissed.
source "$(dirname "$0")/lib.sh"
start_display
mkdir -p "$WORK/game"
start_game

# xdotool's name search misses the box's title; xwininfo reads it.
box=
for _ in $(seq 100); do
  box=$(xwininfo -root -tree | awk '/"エラー"/ {print $1; exit}')
  [ -n "$box" ] && break
  sleep 0.2
done
[ -n "$box" ] || fail "no error box appeared"
sleep 0.5
shot=$(screenshot missing-data-box)
# "Now Loading.." in black at (20, 20), shown before the load began.
[ "$(count_colour "$shot" 20 20 100 16 0,0,0)" -gt 30 ] || fail "no loading message behind the box"
xdotool key --window "$box" Return

expect_game_exit 1
grep -q 'file = data/image/shooter.png' "$WORK/stderr" || fail "stderr does not name the file: $(cat "$WORK/stderr")"
echo "1 passed, 0 failed"
