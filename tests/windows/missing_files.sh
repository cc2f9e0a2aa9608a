# Under Wine, no data folder, a missing picture, a cut sound, a missing or
# broken face file beside the program, or an arrow of another length than the
# game's, gets the error box naming the file, and exit code 1 once the box is
# dismissed.
source "$(dirname "$0")/wine.sh"
start_display

cases=(
  "data/sound/opening.wav|rm -r data"
  "data/image/shooter.png|rm -r data/image"
  "data/sound/game.wav|head -c 5000 $WORK/pristine/data/sound/game.wav >data/sound/game.wav"
  "fonts/ipag.ttf|head -c 1000 $WORK/pristine/fonts/ipag.ttf >fonts/ipag.ttf"
  "fonts/RocknRollOne-Regular.ttf|rm fonts/RocknRollOne-Regular.ttf"
  "data/image/arrow.png|convert -size 144x7 xc:white data/image/arrow.png"
)
unzip -q "$GAME" -d "$WORK/pristine"
for case in "${cases[@]}"; do
  named=${case%%|*}
  rm -rf "$WORK/game"
  cp -r "$WORK/pristine" "$WORK/game"
  (cd "$WORK/game" && eval "${case#*|}")
  start_game
  wait_for_error_box
  screenshot "wine-error-$(basename "$named")" >/dev/null
  xdotool key --window "$BOX" Return
  expect_game_exit 1
  check "stderr does not name $named: $(cat "$WORK/stderr")" grep -q "file = $named" "$WORK/stderr"
done
