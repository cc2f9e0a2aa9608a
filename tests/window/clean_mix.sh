# The mix as the player hears it, through SDL's disk audio driver: a scripted
# block game and ring game with shots, hits and misses, pauses by the right
# button and by Esc, a mute, and the way back to the title between them. No
# sample may clip, and no start, stop, pause or mute may click.
source "$(dirname "$0")/lib.sh"
capture_sound
start_display
make_game_folder
xdotool mousemove 100 100
start_game_at_title
xdotool mousemove 400 370        # a button sound over the title music
sleep 0.5

shoot() {
  xdotool mousemove "$1" "$2"
  for _ in $(seq "$3"); do
    tap
    sleep 0.2
  done
}

# Ring mode first: a few misses cannot end it, so the way back to the title
# is sure to be there.
start_mode 0
shoot 650 300 3
xdotool key Escape
wait_until 30 "the pause screen" field_veiled
sleep 1
xdotool key Escape
wait_until 30 "the ring game after the pause" field_clear
shoot 650 250 1
right_click
wait_until 30 "the pause screen" field_veiled
click_at 470 370                 # "タイトル"
wait_until 30 "the title screen" title_shown

start_mode 1
shoot 560 120 8
right_click
wait_until 30 "the pause screen" field_veiled
sleep 1
xdotool key Escape
wait_until 30 "the block game after the pause" field_clear
xdotool key m
sleep 1
xdotool key m
shoot 500 80 3
sleep 1
close_game_window
expect_game_exit 0

sound_check mix_check.py
