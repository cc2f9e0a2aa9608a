# Started with no display at all, the game says so in a line of its own and
# ends with exit code 1.
source "$(dirname "$0")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY
make_game_folder
start_game
expect_game_exit 1
grep -q '^nemoris: no display .*DISPLAY unset.*desktop session or set DISPLAY$' "$WORK/stderr" ||
  fail "no line of the game's own on stderr: $(cat "$WORK/stderr")"
echo "1 passed, 0 failed"
