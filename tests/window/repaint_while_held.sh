# While another window has the focus the game stands still, but where a window
# that covered it goes away, the game's last frame shows again.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
start_game_at_title
title=$(box_signature "$SHOT" 200 150 400 300)

xmessage -geometry 400x300+200+150 -bg magenta cover &
cover_pid=$!
cover=$(timeout 20 xdotool search --sync --onlyvisible --class Xmessage | head -n 1)
xdotool windowfocus --sync "$cover"
covered() { [ "$(count_colour "$SHOT" 200 150 400 300 255,0,255)" -gt 50000 ]; }
wait_until 10 "the cover over the game" covered

kill "$cover_pid"
uncovered() { [ "$(box_signature "$SHOT" 200 150 400 300)" = "$title" ]; }
wait_until 10 "the title shown again where the cover was" uncovered
