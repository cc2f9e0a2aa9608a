# Two copies of the game, each in a window of its own, on one save file: a
# block best made in each is kept, whatever order the two write in and
# however stale either's copy of the file is. Window A makes a small best
# first; B, whose title read the file before it, writes what it read as it
# leaves for its own games, which beat A's; A, whose result still holds its
# own best, writes that as it goes back to its title. Each window is on a
# display of its own, so that neither covers the other.
source "$(dirname "$0")/lib.sh"
make_game_folder

start_display
DISPLAY_A=$DISPLAY XVFB_A=$XVFB_PID
start_game_at_title
GAME_A=$GAME_PID
rm "$WORK/display"
start_display
DISPLAY_B=$DISPLAY
start_game_at_title
GAME_B=$GAME_PID
trap 'status=$?; kill "$GAME_A" "$XVFB_A" 2>/dev/null; cleanup $status' EXIT

window_a() { export DISPLAY=$DISPLAY_A; GAME_PID=$GAME_A; }
window_b() { export DISPLAY=$DISPLAY_B; GAME_PID=$GAME_B; }

# The yellow of the score in the corner of the field, as its pixels.
score_signature() {
  convert "$SHOT" -crop 120x30+635+8 +repage -alpha off -fill black +opaque "rgb($YELLOW)" -format '%#' info:
}
# Block games in which the shooting stops at the first hit the score shows,
# and the birds are let fall through: a best as small as a game makes, for
# the other window to beat. Leaves the game on the result lines with "NEW".
make_small_block_best() {
  start_mode 1
  local no_score game deadline
  no_score=$(score_signature)
  for game in 1 2 3 4 5; do
    xdotool mousemove 790 250
    deadline=$((SECONDS + 120))
    while [ "$(score_signature)" = "$no_score" ] && ! banner_shown && ! result_shown; do
      [ "$SECONDS" -lt "$deadline" ] || fail "the block game did not end"
      xdotool mousedown 1
      sleep 0.7
      xdotool mouseup 1
      sleep 0.1
      SHOT=$(screenshot waiting)
    done
    xdotool mousemove 400 100
    wait_until 90 "the result lines" result_shown
    new_shown && passed && return 0
    click_at 230 420              # "リトライ"
    wait_until 30 "the next block game" result_gone
    wait_until 30 "the end of the countdown" ready_gone
  done
  fail "five block games made no new best"
}

bar() { box_signature "$SHOT" 0 526 370 74; }
# The title's bar with the mouse on "ブロックモード".
block_bar() {
  xdotool mousemove 400 370
  sleep 0.5
  SHOT=$(screenshot "$1")
  bar
}

window_a
make_small_block_best
cp "$SHOT" "$SHOTS/two-windows-a-result.png"
expect_block_best
small=$BLOCK_BEST

window_b                        # its title read no file
start_mode 1
expect_bests "0 $small"         # its title wrote the 0 it read as it went
block_games_until_best
cp "$SHOT" "$SHOTS/two-windows-b-result.png"
expect_block_best
check "B's new best $BLOCK_BEST is not above A's $small" [ "$BLOCK_BEST" -gt "$small" ]
click_at 470 420                # "タイトル"
wait_until 30 "B's title screen" title_shown
shown_in_b=$(block_bar two-windows-b-title)

window_a
click_at 470 420                # "タイトル": A's result writes the best it holds
wait_until 30 "A's title screen" title_shown
expect_bests "0 $BLOCK_BEST"
check "A's title does not show B's best" [ "$(block_bar two-windows-a-title)" = "$shown_in_b" ]
click_at 400 440                # "終了"
expect_game_exit 0
expect_bests "0 $BLOCK_BEST"
GAME_A=

window_b
click_at 400 440
expect_game_exit 0
expect_bests "0 $BLOCK_BEST"
