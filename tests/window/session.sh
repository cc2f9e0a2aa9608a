# What every test that starts the game needs: checks that count, failing with
# a message, cleaning up the game and the X server it started, the game's exit
# code, a private X screen and its pixels. Source it after setting WORK,
# GAME_PID and XVFB_PID.

# The checks that held. The first that fails ends the test, and the count of
# both is its last line, however it ends.
PASSED=0

passed() {
  PASSED=$((PASSED + 1))
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# check <what is wrong if it fails> <command...>: one check of the test.
check() {
  local wrong=$1
  shift
  "$@" || fail "$wrong"
  passed
}

# Called on exit, with the status the test ends with when a trap of its own
# has run commands first.
cleanup() {
  local status=${1:-$?}
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${BOARD_PID:-}" ] && kill "$BOARD_PID" 2>/dev/null || true
  rm -rf "$WORK"
  echo "$PASSED passed, $((status != 0)) failed"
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
  passed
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

# A save file as hex bytes, or "missing": the game folder's data/save.dat
# unless another file is named.
save_bytes() {
  local file=${1:-$WORK/game/data/save.dat}
  if [ -e "$file" ]; then
    od -An -tx1 -v "$file" | tr -d ' \n'
  else
    echo missing
  fi
}

# The two bests a save file holds, as "ring block", or "missing".
saved_bests() {
  local bytes
  bytes=$(save_bytes "${1:-}")
  if [ "$bytes" = missing ]; then
    echo missing
  else
    python3 -c 'import struct, sys; print(*struct.unpack("<ii", bytes.fromhex(sys.argv[1])))' "$bytes"
  fi
}

# expect_save <hex bytes> [file]
expect_save() { expect_read save_bytes "$@"; }

# expect_bests <"ring block" or missing> [file]
expect_bests() { expect_read saved_bests "$@"; }

# expect_read <reader> <expected> [file]: what one of the two readers above
# makes of the file.
expect_read() {
  local held
  held=$("$1" "${3:-}")
  [ "$held" = "$2" ] || fail "${3:-save.dat} holds $held, expected $2"
  passed
}

# Checks that the file holds a ring best of 0 and a block best above 0, as
# block bests made by play leave it, and keeps the block best in $BLOCK_BEST
# for later checks: its score is not known before the game.
BLOCK_BEST=
expect_block_best() {
  local held
  held=$(saved_bests "${1:-}")
  [[ $held =~ ^0\ ([1-9][0-9]*)$ ]] ||
    fail "${1:-save.dat} holds the bests $held, expected a ring best of 0 and a block best above 0"
  BLOCK_BEST=${BASH_REMATCH[1]}
  passed
}

# "r,g,b" of one pixel of a screenshot.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}
