# A first start: the title screen comes up after loading, "終了" ends the game
# with exit code 0, and the new save file holds two zero scores.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
start_game
[ -n "$(game_window)" ] || fail "no game window"

wait_for_pixel 400 580 0,0,0    # the title's black bar
shot=$(screenshot title)
[ "$(pixel "$shot" 10 10)" = "255,255,255" ] || fail "the title screen is not on white"

click_at 400 440                # "終了"
expect_game_exit 0
[ "$(od -An -tx1 "$WORK/game/data/save.dat" | tr -d ' \n')" = 0000000000000000 ] ||
  fail "save.dat holds $(od -An -tx1 "$WORK/game/data/save.dat")"
echo "1 passed, 0 failed"
