# The window closed on every screen ends the game with exit code 0 and leaves
# the save file as it was: ring best 7, block best 9 (a lost game of score 0
# beats neither).
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
readonly SAVED=0700000009000000

on_title() { :; }
on_ready() {
  click_at 400 300
  wait_until 30 "READY?" ready_shown
}
on_ring_play() { start_mode 0; }
on_block_play() { start_mode 1; }
on_pause() {
  start_mode 0
  xdotool mousemove 200 100
  right_click
  wait_until 30 "the pause screen" field_veiled
}
on_result() {
  start_mode 0
  lose_ring_game
  wait_until 30 "the result lines" result_shown
}

for screen in title ready ring_play block_play pause result; do
  write_save 7 9
  start_game_at_title
  "on_$screen"
  screenshot "closed-on-$screen" >/dev/null
  echo "closing the window on: $screen"
  close_game_window
  expect_game_exit 0
  expect_save $SAVED
done
