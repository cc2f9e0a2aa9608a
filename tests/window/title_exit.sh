# A first start: the title screen comes up after loading, "終了" ends the game
# with exit code 0, and the new save file holds two zero scores.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
start_game_at_title
cp "$SHOT" "$SHOTS/title.png"

click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0000000000000000
