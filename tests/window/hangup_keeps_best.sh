# The terminal that started the game closes (SIGHUP) while the result screen
# shows a new best: the game ends in order, as the close button ends it, and
# the new best is saved.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
write_save -1 0

start_game_at_title
start_mode 0
lose_ring_game
wait_until 30 "the result lines" result_shown
write_save -1 0                  # as if not yet written: the ending must write it

kill -HUP "$GAME_PID"
expect_game_exit 0
expect_save 0000000000000000
