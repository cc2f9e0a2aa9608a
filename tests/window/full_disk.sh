# The disk full as the result screen writes a new best: the game's folder
# and the player's own folder both on a small tmpfs filled to the brim. The
# result says the best was not saved, stderr says why, the old file is whole;
# with room again, leaving the result screen saves the best after all.
source "$(dirname "$0")/lib.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: mounting the small file system to fill needs root"
  exit 0
fi
mkdir "$WORK/game"
mount -t tmpfs -o size=256k tmpfs "$WORK/game" || fail "no tmpfs could be mounted"
trap 'status=$?; [ -z "$GAME_PID" ] || kill -KILL "$GAME_PID"; umount -l "$WORK/game"; cleanup $status' EXIT
start_display
make_game_folder
export XDG_DATA_HOME="$WORK/game/own"

# A first game's result writes the file the full disk must leave whole.
start_game_at_title
start_mode 0
lose_ring_game
wait_until 30 "the result lines of the first game" result_shown
click_at 470 420                # "タイトル"
wait_until 30 "the title screen" title_shown
expect_bests "0 0"

dd if=/dev/zero of="$WORK/game/filler" bs=4k >/dev/null 2>&1 || true
check "the disk has room left" [ "$(df --output=avail "$WORK/game" | tail -n 1)" -eq 0 ]
make_block_best
cp "$SHOT" "$SHOTS/full-disk-result.png"
check "no line saying the best was not saved" [ "$(count_colour "$SHOT" 100 345 600 40 $WHITE)" -gt 200 ]
check "stderr does not say why: $(cat "$WORK/stderr")" \
  grep -qF "data/save.dat could not be written: No space left on device" "$WORK/stderr"
expect_bests "0 0"

rm "$WORK/game/filler"
click_at 470 420                # "タイトル"
wait_until 30 "the title screen" title_shown
expect_block_best
close_game_window
expect_game_exit 0
