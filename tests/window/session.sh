# What every test that starts the game needs: failing with a message, cleaning
# up the game and the X server it started, the game's exit code, and a private
# X screen. Source it after setting WORK, GAME_PID and XVFB_PID.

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

# A private X screen, WIDTHxHEIGHT (800x600 by default, so that screen pixels
# are game pixels); further arguments go to Xvfb. Xvfb picks a free display
# number itself, so tests running side by side never share one.
start_display() {
  local size=${1:-800x600}
  shift || true
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp "$@" 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "no X display could be started"
  export DISPLAY=":$(head -n 1 "$WORK/display")"
}
