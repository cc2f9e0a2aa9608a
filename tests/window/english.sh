# A player whose system is in English meets the game in English at its first
# start; the settings screen switches it to Japanese at once, and the choice
# outlasts the system's language at the next start. The Japanese title the
# choice brings is the very picture a Japanese system starts with.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
# The title's entries and its bar, with the pointer resting out of their way.
title_at_rest() {
  xdotool mousemove 700 500
  sleep 0.3
  screenshot "$1" >/dev/null
}
pictures_equal() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

start_game_at_title
title_at_rest title-ja
click_at 400 440                # "終了"
expect_game_exit 0

rm -rf "$WORK/game" "$XDG_DATA_HOME"
make_game_folder
PLAYER_LANG=en_US.UTF-8
start_game_at_title
title_at_rest title-en
check "the logo differs between the languages" \
  [ "$(box_signature "$SHOTS/title-en.png" 0 90 800 100)" = "$(box_signature "$SHOTS/title-ja.png" 0 90 800 100)" ]
check "the English title shows the Japanese entries" \
  [ "$(box_signature "$SHOTS/title-en.png" 0 0 800 520)" != "$(box_signature "$SHOTS/title-ja.png" 0 0 800 520)" ]
# "Settings" is longer than "設定": its last letters lie where "設定" has none.
check "no English settings entry" [ "$(count_colour "$SHOTS/title-en.png" 100 25 40 30 0,0,0)" -gt 20 ]
check "ink where the Japanese settings entry ends" [ "$(count_colour "$SHOTS/title-ja.png" 100 25 40 30 0,0,0)" -eq 0 ]

click_at 50 40                  # "Settings"
sleep 0.5
click_at 380 140                # "日本語"
sleep 0.3
click_at 400 520                # "戻る"
sleep 0.5
title_at_rest title-switched
check "the Japanese title chosen differs from a Japanese start" \
  pictures_equal "$SHOTS/title-switched.png" "$SHOTS/title-ja.png"
click_at 400 440                # "終了"
expect_game_exit 0
check "the language chosen was not kept" grep -qx 'language=ja' "$WORK/game/data/settings.txt"

start_game_at_title
title_at_rest title-again
check "the next start forgot the player's choice" \
  pictures_equal "$SHOTS/title-again.png" "$SHOTS/title-ja.png"
click_at 400 440
expect_game_exit 0
