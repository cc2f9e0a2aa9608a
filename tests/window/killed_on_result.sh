# The game killed outright (SIGKILL: no handler, no destructor runs) while
# the result screen shows "NEW": the best is already in the file.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
write_save -1 7

start_game_at_title
start_mode 0
lose_ring_game
wait_until 30 "the result lines" result_shown
check "no NEW beside the new best" [ "$(count_colour "$SHOT" 550 295 100 45 $NEW_ORANGE)" -gt 20 ]

kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=
expect_save 0000000007000000
