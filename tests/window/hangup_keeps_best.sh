# The terminal that started the game closes (SIGHUP) while the result screen
# shows a new best: the game ends in order, as the close button ends it, and
# the new best is saved.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder

start_game_at_title
make_block_best
expect_block_best
rm "$WORK/game/data/save.dat"    # as if not yet written: the ending must write it

kill -HUP "$GAME_PID"
expect_game_exit 0
expect_bests "0 $BLOCK_BEST"
