# Started from a folder without data/ (a shortcut, a file manager), the game
# finds its data beside the program and writes its save file there.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
cp "$GAME" "$WORK/game/nemoris"
GAME_COMMAND=("$WORK/game/nemoris")
mkdir -p "$WORK/elsewhere"
start_game "$WORK/elsewhere"
check "no game window; stderr: $(cat "$WORK/stderr")" [ -n "$(game_window)" ]
wait_until 30 "the title screen" title_shown

click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0000000000000000
check "the game wrote into the folder it was started from" [ -z "$(ls -A "$WORK/elsewhere")" ]
