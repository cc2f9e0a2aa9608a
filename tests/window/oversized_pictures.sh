# Pictures far larger than the game's own: a huge icon is scaled down and the
# game starts; a huge arrow is a broken file, named in the error box, and the
# game ends with exit code 1 instead of stalling. An arrow of another length
# is named too, with both lengths.
source "$(dirname "$0")/lib.sh"
start_display
mkdir -p "$WORK/game/data"
cp -r "$REPO/data/image" "$WORK/game/data/image"
ln -s "$REPO/data/sound" "$WORK/game/data/sound"
convert -size 4000x4000 xc:orange "$WORK/huge.png"

cp "$WORK/huge.png" "$WORK/game/data/image/icon.png"
start_game_at_title
icon=$(xprop -id "$(game_window)" -f _NET_WM_ICON 32c '=$0,$1' _NET_WM_ICON)
check "the icon was not scaled to 256 x 256: $icon" [ "$icon" = '_NET_WM_ICON(CARDINAL)=256,256' ]
close_game_window
expect_game_exit 0

cp "$REPO/data/image/icon.png" "$WORK/game/data/image/icon.png"
cp "$WORK/huge.png" "$WORK/game/data/image/arrow.png"
start_game
wait_for_error_box
xdotool key --window "$BOX" Return
expect_game_exit 1
check "stderr does not name the arrow: $(cat "$WORK/stderr")" grep -q 'file = data/image/arrow.png' "$WORK/stderr"

# An arrow of another length than the rules fly: named with both widths.
convert -size 144x7 xc:white "$WORK/game/data/image/arrow.png"
start_game
wait_for_error_box
xdotool key --window "$BOX" Return
expect_game_exit 1
check "stderr does not give the arrow's widths: $(cat "$WORK/stderr")" \
  grep -q 'file = data/image/arrow.png.*width = 144, must be 48' <(tr '\n' ' ' <"$WORK/stderr")
