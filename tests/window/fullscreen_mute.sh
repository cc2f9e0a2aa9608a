# The keys beside the mouse on a wide desktop with a window manager: M mutes
# the title music and a second M brings it back where it would have been; F11
# fills the screen with the picture between black bars at its sides, and a
# click on "終了" still lands. Both choices are kept in data/settings.txt, and
# the next start opens fullscreen.
source "$(dirname "$0")/lib.sh"
capture_sound
start_display 1280x800
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
make_game_folder
xdotool mousemove 1 1          # hovering no title entry: the music alone is heard
start_game
window=$(game_window)
check "no game window" [ -n "$window" ]

# Waits for SECONDS more of captured sound: the disk driver writes as the
# player would hear it, whatever the machine's load.
capture_bytes() { stat -c %s "$CAPTURE" 2>/dev/null || echo 0; }
sound_from() { python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(next((i for i in range(0, len(d) - 1, 2) if d[i] or d[i + 1]), len(d)))' "$CAPTURE"; }
listen() {
  local until=$(($(capture_bytes) + $1 * 88200))
  for _ in $(seq 600); do
    [ "$(capture_bytes)" -ge "$until" ] && passed && return 0
    sleep 0.1
  done
  fail "the capture did not grow by $1 s"
}
music_started() { [ -s "$CAPTURE" ] && [ "$(sound_from)" -lt "$(capture_bytes)" ]; }
wait_until 60 "the title music" music_started
listen 3
xdotool key m
listen 2
xdotool key m
listen 3

xdotool key F11
fills_screen() { xwininfo -id "$window" | grep -q 'Width: 1280' && xwininfo -id "$window" | grep -q 'Height: 800'; }
wait_until 10 "the window filling the screen" fills_screen
# 800 x 600 scaled to the screen's height is 1066 pixels wide, from x 107.
picture_shown() {
  [ "$(pixel "$SHOT" 104 300)" = 0,0,0 ] && [ "$(pixel "$SHOT" 110 300)" = $WHITE ] &&
    [ "$(pixel "$SHOT" 1170 300)" = $WHITE ] && [ "$(pixel "$SHOT" 1176 300)" = 0,0,0 ] &&
    [ "$(pixel "$SHOT" 640 790)" = 0,0,0 ]
}
wait_until 10 "the title between black bars" picture_shown
cp "$SHOT" "$SHOTS/fullscreen.png"

click_at 640 586                # "終了", at (400, 440) of the picture
expect_game_exit 0
expect_settings 1 0

sound_check music_resume.py "$REPO/data/sound/opening.wav" 1.5 muted

# The next start opens as the last one was left.
start_game
window=$(game_window)
check "no game window at the second start" [ -n "$window" ]
wait_until 10 "the window filling the screen at the second start" fills_screen
close_game_window
expect_game_exit 0
