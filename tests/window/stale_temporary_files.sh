# Temporary files that copies of the game killed while writing left in data/
# go when the game starts; the player's own files there stay.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
write_save 12 345
for i in 1 2 3; do
  printf 'fullscreen=1\n' >"$WORK/game/data/settings.txt.tmp-stale$i"
  printf 'half' >"$WORK/game/data/save.dat.tmp-Stale$i"
done
printf 'mine' >"$WORK/game/data/notes.txt"

start_game_at_title
left=$(cd "$WORK/game/data" && echo *)
check "data/ holds $left" [ "$left" = "image notes.txt save.dat sound" ]
close_game_window
expect_game_exit 0
expect_save 0c00000059010000
