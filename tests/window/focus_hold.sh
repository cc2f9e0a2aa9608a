# While another window has the focus the game stands still, and so does its
# music: silent, not stopped, it goes on from where it stood once the focus
# is back, fading out and in without a click.
source "$(dirname "$0")/lib.sh"
start_ring_game_heard
game=$(game_window)
sleep 3

xev -geometry 100x100+700+0 >/dev/null 2>&1 &
OTHER_PID=$!
other=$(timeout 20 xdotool search --sync --onlyvisible --name 'Event Tester' | head -n 1)
check "no other window to take the focus" [ -n "$other" ]
xdotool windowfocus "$other"
sleep 2.5
xdotool windowfocus "$game"
sleep 2.5
kill "$OTHER_PID"
close_game_window
expect_game_exit 0

sound_check music_resume.py "$REPO/data/sound/game.wav" 1.5
sound_check mix_check.py
