# On a desktop whose X server has only its built-in fonts, where the system's
# message box cannot be drawn, the load error still shows in a window of the
# game's own; Return dismisses it and the game ends with exit code 1.
source "$(dirname "$0")/lib.sh"
start_display 800x600 -fp built-ins
mkdir -p "$WORK/game"
start_game
wait_for_error_box
shot=$(screenshot own-error-box)
read -r left top width height < <(xwininfo -id "$BOX" |
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF}
       END {print x, y, w, h}')
# The message's lines besides the button (some 2500 pixels) on the box's light face.
paper=$(count_colour "$shot" "$left" "$top" "$width" "$height" 240,240,240)
check "the error window shows no text" [ $((width * height - paper)) -gt 3500 ]
xdotool key --window "$BOX" Return

expect_game_exit 1
check "stderr does not name the file: $(cat "$WORK/stderr")" grep -q 'file = data/sound/opening.wav' "$WORK/stderr"
