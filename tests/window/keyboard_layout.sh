# Letters go by the player's keyboard layout: on a French (AZERTY) keyboard
# the key that says M mutes, though it sits where a US keyboard has ';'.
source "$(dirname "$0")/lib.sh"
start_display
setxkbmap fr || fail "no French layout to switch to"
make_game_folder
start_game_at_title
xdotool key m
sleep 1
click_at 400 440                # "終了"
expect_game_exit 0
[ "$(cat "$WORK/game/data/settings.txt")" = "$(printf 'fullscreen=0\nmute=1')" ] ||
  fail "the M of the French layout did not mute; settings.txt holds: $(cat "$WORK/game/data/settings.txt" 2>&1)"
echo "1 passed, 0 failed"
