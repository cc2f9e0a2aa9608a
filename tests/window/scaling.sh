# The window on a high-density desktop (GDK_SCALE=2) opens at twice the
# picture's size with every game pixel a sharp 2 x 2 square; resized by the
# player to 800 x 600 it shows the picture 1:1, and in a wide window the same
# picture between black bars. A quick click on "終了" through the doubled
# window, the pointer gone at once, still ends the game with exit code 0.
source "$(dirname "$0")/lib.sh"
start_display 2000x1400
make_game_folder
export GDK_SCALE=2
start_game
WID=$(game_window)
check "no game window" [ -n "$WID" ]

window_size() {
  xdotool getwindowgeometry "$WID" | sed -n 's/^ *Geometry: //p'
}

# The game's window alone, as the player sees it.
window_shot() {
  import -window "$WID" "$SHOTS/$1.png"
  echo "$SHOTS/$1.png"
}

# Waits for the window to take the size and show the title in it: the white
# ground at game (10, 10) and the black bar at game (400, 580), seen at the
# window pixels given.
expect_title_at() {
  local size=$1 white_x=$2 white_y=$3 bar_x=$4 bar_y=$5 shot
  for _ in $(seq 100); do
    if [ "$(window_size)" = "$size" ]; then
      shot=$(window_shot waiting)
      [ "$(pixel "$shot" "$white_x" "$white_y")" = $WHITE ] &&
        [ "$(pixel "$shot" "$bar_x" "$bar_y")" = 0,0,0 ] && passed && return 0
    fi
    sleep 0.1
  done
  fail "the title never showed in a $size window (window: $(window_size))"
}

# How many pixels of two pictures differ.
differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# The pointer rests at the window's left edge, away from the title's entries
# at every size, so that none of them is lit in the screenshots.
xdotool mousemove --window "$WID" 5 300

expect_title_at 1600x1200 21 21 801 1161
sleep 0.3
double=$(window_shot title-1600x1200)

xdotool windowsize "$WID" 800 600
expect_title_at 800x600 10 10 400 580
sleep 0.3
single=$(window_shot title-800x600)
convert "$single" -scale 200% "$WORK/single-doubled.png"
check "the doubled window is not the picture with each pixel doubled" \
  [ "$(differing_pixels "$double" "$WORK/single-doubled.png")" = 0 ]

xdotool windowsize "$WID" 1400 600
expect_title_at 1400x600 310 10 700 580
sleep 0.3
wide=$(window_shot title-1400x600)
convert "$wide" -crop 800x600+300+0 +repage "$WORK/wide-middle.png"
check "the wide window does not show the picture 1:1 between its bars" \
  [ "$(differing_pixels "$single" "$WORK/wide-middle.png")" = 0 ]
for bar in 0 1100; do
  check "the bar at x = $bar is not all black" [ "$(count_colour "$wide" $bar 0 300 600 0,0,0)" = 180000 ]
done

# "終了" at game (400, 440) is window (801, 881) at twice the size. Down, up
# and away in one go: the game takes the release frames after the pointer
# has left.
xdotool windowsize "$WID" 1600 1200
expect_title_at 1600x1200 21 21 801 1161
xdotool mousemove --window "$WID" 801 881 mousedown 1 mouseup 1 mousemove --window "$WID" 5 300
expect_game_exit 0
echo "screenshots: $double $single $wide"
