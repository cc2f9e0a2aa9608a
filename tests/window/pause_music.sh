# The game music through a pause, heard through SDL's disk audio driver: it
# plays from its beginning when the countdown ends, is silent while the game
# is paused, and after the resume goes on from where it stopped.
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"
start_display
make_game_folder
start_game_at_title

start_mode 0
xdotool mousemove 200 100                 # away from the pause screen's buttons
sleep 3
right_click
paused() { is_veiled "$SHOT" $SKY_X $SKY_Y "$SKY"; }
wait_until 30 "the pause screen" paused
cp "$SHOT" "$SHOTS/pause-music-paused.png"
sleep 2.5
right_click
playing() { [ "$(pixel "$SHOT" $SKY_X $SKY_Y)" = "$SKY" ]; }
wait_until 30 "the game after the pause" playing
sleep 2
close_game_window
expect_game_exit 0

[ -s "$WORK/audio.raw" ] || fail "the disk audio driver wrote nothing"
python3 "$REPO/tests/window/music_resume.py" "$WORK/audio.raw" "$REPO/data/sound/game.wav" 1.5
echo "1 passed, 0 failed"
