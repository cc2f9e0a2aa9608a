# Replays under Wine, as a Windows player meets them: a ring game lost, then
# watched again from its result screen with R, to the same score; a recorded
# game with a Japanese name watched from the command line, then left with Esc.
source "$(dirname "$0")/wine.sh"

start_display
make_game_folder
start_game_at_title
start_mode 0
lose_ring_game
wait_until 30 "the result lines" result_shown
LIVE=$SHOT
check "no replay of the game beside the save file" [ -s "$WORK/game/data/replays/last-ring.nrp" ]

xdotool key r
wait_until 30 "the REPLAY mark while watching" replay_mark_shown
wait_until 180 "the watched game's banner" banner_shown
wait_until 30 "the watched game's result" result_shown
cp "$SHOT" "$SHOTS/wine-replay-watched-result.png"
check "the watched game's score differs from the game's" [ "$(result_score "$SHOT")" = "$(result_score "$LIVE")" ]
close_game_window
expect_game_exit 0

export LC_ALL=C.UTF-8
named=$WORK/ベストのリプレイ.nrp
cp "$REPO/tests/replays/ring-paused-draw.nrp" "$named"
GAME_COMMAND=("${WINE[@]}" nemoris.exe --replay "$(winepath -w "$named")")
start_game
check "no game window" [ -n "$(game_window)" ]
wait_until 60 "the REPLAY mark of the named replay" replay_mark_shown
cp "$SHOT" "$SHOTS/wine-replay-named.png"
xdotool key Escape
wait_until 30 "the title screen after Esc" title_shown
click_at 400 440                 # "終了"
expect_game_exit 0
