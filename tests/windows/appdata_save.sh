# Where the game's folder cannot take the save file (here a folder stands in
# its place), the bests go to %APPDATA%\nemoris\data\save.dat; once that file
# exists, later starts read and write it there, even with the game's folder
# writable again.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
roaming="$(appdata)/nemoris/data/save.dat"
mkdir "$WORK/game/data/save.dat"

start_game_at_title
click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0000000000000000 "$roaming"

rmdir "$WORK/game/data/save.dat"
printf '\x0c\x00\x00\x00\x59\x01\x00\x00' >"$roaming"
start_game_at_title
click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0c00000059010000 "$roaming"  # the one read, not the game folder's
expect_save missing
