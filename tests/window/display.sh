# A private X screen for a test, WIDTHxHEIGHT (800x600 by default, so that
# screen pixels are game pixels). Xvfb picks a free display number itself, so
# tests running side by side never share one. Needs WORK, XVFB_PID and fail.
start_display() {
  local size=${1:-800x600}
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "no X display could be started"
  export DISPLAY=":$(head -n 1 "$WORK/display")"
}
