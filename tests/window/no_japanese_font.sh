# With no font at all to be found, the game says which fonts are missing and
# which packages bring them, instead of a screen without a word, and ends
# with exit code 1 once the box is dismissed.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
cat >"$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<fontconfig><cachedir>$WORK/font-cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$WORK/fonts.conf"
start_game
wait_for_error_box
screenshot no-japanese-font >/dev/null
xdotool key --window "$BOX" Return

expect_game_exit 1
check "stderr does not name the package: $(cat "$WORK/stderr")" grep -q 'fonts-rocknroll' "$WORK/stderr"
