# A player's data written on Linux (tests/saves/carried-from-linux.dat, the
# file the Linux game wrote after a block best made by play) taken in by the
# Windows release, never played, as a player who copied it beside the save
# file would: every best and the best's game kept, and the same file written
# out again, for the way back.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
take_in_and_give_back "$WORK/game" "$REPO/tests/saves/carried-from-linux.dat" windows-carried-data
click_at 400 440                # "終了"
expect_game_exit 0
