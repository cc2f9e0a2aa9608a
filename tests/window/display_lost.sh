# The X server goes away under the game, on the title, in play and on the
# result screen: Xlib ends the program with exit(1) while the sound device's
# thread is mixing. The game ends with no memory error, and a best already
# shown as "NEW" is kept. The sound goes to SDL's disk driver, so that the
# mixing thread runs as it does with speakers.
source "$(dirname "$0")/lib.sh"
# Xlib's exit skips the game's shutdown, so the pictures, sounds and faces
# the kit holds are never released (the process's end returns them): memory
# used after it was freed is what is watched here, not what is left.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
capture_sound
make_game_folder

no_sanitizer_report() { ! grep -q -e Sanitizer -e 'runtime error' "$WORK/stderr"; }

on_title() { :; }
on_play() { start_mode 0; }
on_result() { make_block_best; }

# From no save file: nothing is written before the title is left, and the
# title writes the bests it read (none, so 0 and 0) as it goes.
for screen in title play result; do
  rm -f "$WORK/game/data/save.dat"
  start_display
  start_game_at_title
  "on_$screen"
  echo "the X server goes away on: $screen"
  kill "$XVFB_PID"
  wait "$XVFB_PID" || true
  XVFB_PID=
  expect_game_exit 1
  check "a sanitizer report: $(cat "$WORK/stderr")" no_sanitizer_report
  case $screen in
    title) expect_bests missing ;;
    play) expect_bests "0 0" ;;
    result) expect_block_best ;;
  esac
done
