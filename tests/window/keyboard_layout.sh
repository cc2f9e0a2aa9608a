# Letters go by the player's keyboard layout: on a French (AZERTY) keyboard
# the key that says M mutes, though it sits where a US keyboard has ';'.
source "$(dirname "$0")/lib.sh"
start_display
check "no French layout to switch to" setxkbmap fr
make_game_folder
start_game_at_title
xdotool key m
sleep 1
click_at 400 440                # "終了"
expect_game_exit 0
expect_settings 0 1              # the M of the French layout muted
