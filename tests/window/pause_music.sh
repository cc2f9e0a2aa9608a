# The game music through a pause, heard through SDL's disk audio driver: it
# plays from its beginning when the countdown ends, is silent while the game
# is paused, and after the resume goes on from where it stopped.
source "$(dirname "$0")/lib.sh"
start_ring_game_heard
sleep 3
right_click
wait_until 30 "the pause screen" field_veiled
cp "$SHOT" "$SHOTS/pause-music-paused.png"
sleep 2.5
right_click
wait_until 30 "the game after the pause" field_clear
sleep 2
close_game_window
expect_game_exit 0

sound_check music_resume.py "$REPO/data/sound/game.wav" 1.5
