# Started with no display at all, the game says so in a line of its own and
# ends with exit code 1.
source "$(dirname "$0")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY
make_game_folder
start_game
expect_game_exit 1
check "no line of the game's own on stderr: $(cat "$WORK/stderr")" \
  grep -q '^nemoris: no display .*DISPLAY unset.*desktop session or set DISPLAY$' "$WORK/stderr"
