# Windows in English: the game greets the player in English; in Japanese, in
# Japanese. "Settings" is longer than "設定": its last letters lie where
# "設定" leaves the corner white.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
settings_in_english() { [ "$(count_colour "$SHOT" 100 25 40 30 0,0,0)" -gt 20 ]; }

PLAYER_LANG=en_US.UTF-8
start_game_at_title
check "the title is not in English" settings_in_english
cp "$SHOT" "$SHOTS/wine-title-english.png"
click_at 400 440                # "Quit"
expect_game_exit 0

PLAYER_LANG=ja_JP.UTF-8
start_game_at_title
check "the title is not in Japanese" eval '! settings_in_english'
click_at 400 440                # "終了"
expect_game_exit 0
