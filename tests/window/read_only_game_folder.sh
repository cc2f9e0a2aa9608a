# A game unpacked where the player may not write: data/ is read-only to them.
# The bests go to the player's own data folder (XDG_DATA_HOME) and are read
# from there; where that cannot be written either, the result screen says
# the best was not saved, and stderr says why. Run as root, the game is run
# as nobody, since root writes anywhere.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder

# A block best made while the folder could still be written: the player's
# own file starts from the bests the game folder holds.
start_game_at_title
make_block_best
close_game_window
expect_game_exit 0
expect_block_best
chmod 755 "$WORK"
chmod 555 "$WORK/game/data"

# play_as <XDG_DATA_HOME>: the game started as the player, with that folder.
play_as() {
  local as_player=()
  [ "$(id -u)" -ne 0 ] || as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  GAME_COMMAND=(env HOME=/nonexistent XDG_DATA_HOME="$1" "${as_player[@]}" "$GAME")
  start_game_at_title
  start_mode 0
  lose_ring_game
  wait_until 30 "the result lines" result_shown
}
not_saved_line() { count_colour "$SHOT" 100 345 600 40 $WHITE; }

owned_by_player() {
  mkdir "$1"
  [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$1"
}

owned_by_player "$WORK/player"
play_as "$WORK/player"
cp "$SHOT" "$SHOTS/read-only-fallback-result.png"
check "a line under the scores though the best was saved; stderr: $(cat "$WORK/stderr")" [ "$(not_saved_line)" -eq 0 ]
expect_bests "0 $BLOCK_BEST" "$WORK/player/nemoris/data/save.dat"
expect_bests "0 $BLOCK_BEST"
close_game_window
expect_game_exit 0
expect_bests "0 $BLOCK_BEST" "$WORK/player/nemoris/data/save.dat"

mkdir -m 555 "$WORK/locked"
play_as "$WORK/locked"
cp "$SHOT" "$SHOTS/read-only-not-saved-result.png"
check "no line saying the best was not saved" [ "$(not_saved_line)" -gt 200 ]
close_game_window
expect_game_exit 0
expect_bests "0 $BLOCK_BEST"
check "stderr does not say why: $(cat "$WORK/stderr")" \
  grep -qF "data/save.dat could not be written: Permission denied" "$WORK/stderr"
