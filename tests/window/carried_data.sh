# A player's data carried to another machine: a block best made by play is
# written out with E on the title, beside the save file, and the bar says
# where; a copy of the game in another folder, never played, takes the file
# in with I and holds every best and the best's game, and writes the same
# file out again.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder

xdotool mousemove 100 100
start_game_at_title
make_block_best
expect_block_best
click_at 470 420                # "タイトル"
wait_until 30 "the title screen after the game" title_shown
carried="$WORK/game/data/$CARRY_NAME"
xdotool key e
wait_until 10 "the file beside the save file" test -s "$carried"
wait_until 10 "where the file went, on the bar" bar_two_lines
cp "$SHOT" "$SHOTS/carried-data-written.png"
check "the file holds the bests $(carried_bests "$carried"), not the save file's" \
  [ "$(carried_bests "$carried")" = "0 $BLOCK_BEST" ]
click_at 400 440                # "終了"
expect_game_exit 0

mkdir -p "$WORK/other/data"
ln -s "$REPO/data/image" "$WORK/other/data/image"
ln -s "$REPO/data/sound" "$WORK/other/data/sound"
take_in_and_give_back "$WORK/other" "$carried" carried-data
click_at 400 440                # "終了"
expect_game_exit 0
