# A ring game played with a pause in the middle of a draw and quick clicks in
# it, then lost: its replay is on disk and verifies; R on the result screen
# watches it again with the REPLAY mark, to the same result; Esc leaves a
# replay for the title screen; broken files are named in one line, exit 1.
source "$(dirname "$0")/lib.sh"

start_display
make_game_folder
start_game_at_title
start_mode 0
wait_until 30 "play after the countdown" ready_gone
xdotool mousemove 500 200
xdotool mousedown 1
sleep 0.3
right_click                      # paused in the middle of the draw
sleep 0.3
for _ in 1 2 3; do xdotool mouseup 1; xdotool mousedown 1; done
xdotool mouseup 1                # let go during the pause: no shot
right_click
sleep 0.3
lose_ring_game
wait_until 30 "the result lines" result_shown
LIVE=$SHOT
cp "$LIVE" "$SHOTS/replay-live-result.png"

REPLAY="$WORK/game/data/replays/last-ring.nrp"
check "no replay of the game on disk" [ -s "$REPLAY" ]
verified=$("$GAME" --verify "$REPLAY") || fail "--verify failed: $verified"
[[ "$verified" =~ ^ring\ [0-9]+\ frames\ [0-9]+\ ok$ ]] && passed || fail "--verify said: $verified"

xdotool key r
wait_until 30 "the REPLAY mark while watching" replay_mark_shown
cp "$SHOT" "$SHOTS/replay-watching.png"
wait_until 180 "the watched game's banner" banner_shown
wait_until 30 "the watched game's result" result_shown
cp "$SHOT" "$SHOTS/replay-watched-result.png"
check "the watched game's score differs from the game's" [ "$(result_score "$SHOT")" = "$(result_score "$LIVE")" ]
check "no REPLAY mark on the watched result" replay_mark_shown

xdotool key r
wait_until 30 "the REPLAY mark again" replay_mark_shown
xdotool key Escape
wait_until 30 "the title screen after Esc" title_shown
click_at 400 440                 # "終了"
expect_game_exit 0

printf 'not a replay at all' >"$WORK/bad.nrp"
said=$("$GAME" --replay "$WORK/bad.nrp") && fail "--replay played a bad file" || passed
check "--replay said: $said" [ "$said" = "bad replay: not a replay" ]
said=$("$GAME" --verify "$WORK/bad.nrp") && fail "--verify passed a bad file" || passed
check "--verify said: $said" [ "$said" = "bad replay: not a replay" ]
for arguments in "--verify" "--verify $WORK/bad.nrp $WORK/bad.nrp" "--replay"; do
  status=0
  # shellcheck disable=SC2086
  "$GAME" $arguments >"$WORK/said" 2>&1 || status=$?
  check "nemoris $arguments ended with $status, not 2" [ $status -eq 2 ]
  check "nemoris $arguments said: $(cat "$WORK/said")" grep -q '^usage: nemoris' "$WORK/said"
done
