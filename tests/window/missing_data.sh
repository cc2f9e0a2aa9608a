# Without data/ the game names the first image in an error box and ends with
# exit code 1 once the box is dismissed.
source "$(dirname "$0")/lib.sh"
start_display
mkdir -p "$WORK/game"
start_game

box=$(timeout 20 xdotool search --sync --onlyvisible --name . | head -n 1)
[ -n "$box" ] || fail "no error box appeared"
sleep 0.5
screenshot missing-data-box >/dev/null
xdotool windowfocus --sync "$box"
xdotool key Return

code=$(wait_game_exit)
[ "$code" = 1 ] || fail "exit code $code, expected 1"
grep -q 'file = data/image/shooter.png' "$WORK/stderr" || fail "stderr does not name the file: $(cat "$WORK/stderr")"
echo "1 passed, 0 failed"
