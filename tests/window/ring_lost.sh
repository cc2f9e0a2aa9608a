# A ring game lost by shooting every arrow into the ground: "GAME OVER" over
# the veiled field while the jingle plays, then the result with score 0,
# "タイトル" back to the title screen, "終了", and a ring best of 0 on disk.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
start_game_at_title

start_mode 0
lose_ring_game
cp "$SHOT" "$SHOTS/ring-lost-banner.png"
check "no veil over the field: sky $(pixel "$SHOT" $SKY_X $SKY_Y), was $SKY" field_veiled

wait_until 30 "the result lines" result_shown
cp "$SHOT" "$SHOTS/ring-lost-result.png"
check "no veil under the result" field_veiled
check "the score line and the best line (0) show different numbers" \
  [ "$(white_signature "$SHOT" 340 170 100 40)" = "$(white_signature "$SHOT" 340 300 100 40)" ]
check "NEW shown for a score of 0 against a best of 0" [ "$(count_colour "$SHOT" 550 295 100 45 $NEW_ORANGE)" -eq 0 ]

click_at 470 420                # "タイトル"
wait_until 30 "the title screen after the game" title_shown
expect_save 0000000000000000
screenshot ring-lost-title >/dev/null

click_at 400 440                # "終了"
expect_game_exit 0
expect_save 0000000000000000
