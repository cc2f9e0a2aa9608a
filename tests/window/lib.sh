# Shared steps of the real-window tests: a private X display, the built game
# started as a player starts it, the mouse, screenshots and pixels.
# Each test script is called as: script <path to nemoris> <repo root>.
set -euo pipefail

GAME=$(realpath "$1")
REPO=$(realpath "$2")
WORK=$(mktemp -d /tmp/nemoris-window-XXXXXX)
SHOTS=${NEMORIS_SHOTS:-$WORK}
GAME_PID=
XVFB_PID=

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# An 800 x 600 screen, so that screen pixels are game pixels.
start_display() {
  local number
  for number in $(seq $((100 + $$ % 400)) 600); do
    [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 800x600x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$number"
    for _ in $(seq 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  fail "no X display could be started"
}

# A working folder whose data/ shows the repo's images and sounds, so that the
# game's save file lands in the test's own folder.
make_game_folder() {
  mkdir -p "$WORK/game/data"
  ln -s "$REPO/data/image" "$WORK/game/data/image"
  ln -s "$REPO/data/sound" "$WORK/game/data/sound"
}

start_game() {
  (cd "$WORK/game" && exec env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$GAME" \
    >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

# Waits for the game to end and checks its exit code.
expect_game_exit() {
  local code=0
  for _ in $(seq 200); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
  wait "$GAME_PID" || code=$?
  GAME_PID=
  [ "$code" = "$1" ] || fail "exit code $code, expected $1; stderr: $(cat "$WORK/stderr")"
}

game_window() {
  timeout 20 xdotool search --sync --onlyvisible --class nemoris | head -n 1
}

screenshot() {
  import -window root "$SHOTS/$1.png"
  echo "$SHOTS/$1.png"
}

# "r,g,b" of one pixel of a screenshot.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# Waits until the pixel shows the colour, taking screenshots as it goes.
wait_for_pixel() {
  local x=$1 y=$2 colour=$3 shot
  for _ in $(seq 100); do
    shot=$(screenshot waiting)
    [ "$(pixel "$shot" "$x" "$y")" = "$colour" ] && return 0
    sleep 0.1
  done
  fail "pixel ($x, $y) never became $colour (last: $(pixel "$shot" "$x" "$y"))"
}

click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# Closes the game's window as its close button would.
close_game_window() {
  python3 "$REPO/tests/window/close_window.py" "$(game_window)"
}
