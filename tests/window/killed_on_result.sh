# The game killed outright (SIGKILL: no handler, no destructor runs) while
# the result screen shows "NEW": the best is already in the file.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder

start_game_at_title
make_block_best
cp "$SHOT" "$SHOTS/killed-on-result.png"

kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=
expect_block_best
