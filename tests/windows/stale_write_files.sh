# Files that copies of the game killed while writing left in the game's
# folders in data (a queued game, a replay), beside the game and in
# %APPDATA%\nemoris, go when the game starts; the player's own files stay.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
roaming="$(appdata)/nemoris/data"
for data in "$WORK/game/data" "$roaming"; do
  mkdir -p "$data/outbox" "$data/replays"
  printf 'half a game' >"$data/outbox/00000001-ann.nrp.new"
  printf 'half a game' >"$data/replays/last-ring.nrp.new"
  printf 'mine' >"$data/outbox/notes.txt"
done

start_game_at_title
for data in "$WORK/game/data" "$roaming"; do
  left=$(cd "$data" && find outbox replays -type f)
  check "$data holds $left" [ "$left" = outbox/notes.txt ]
done
click_at 400 440                # "終了"
expect_game_exit 0
