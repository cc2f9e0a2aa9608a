# The installed game as a packager lays it out and a player starts it: the
# layout, the desktop entry and its metadata, and the launcher giving each
# player a folder of their own under a private X display.
# The score server, where the build has it, is installed beside them.
# Usage: install_test.sh <build dir> <repo root> <bindir> <libexecdir> <datadir> [<sbindir>]
set -euo pipefail

BUILD=$(realpath "$1")
REPO=$(realpath "$2")
BINDIR=$3
LIBEXECDIR=$4
DATADIR=$5
SERVER_DIR=${6:-}
WORK=$(mktemp -d /tmp/nemoris-install-XXXXXX)
ROOT="$WORK/install root"
PREFIX="$ROOT/usr"
GAME_PID=
XVFB_PID=

source "$(dirname "${BASH_SOURCE[0]}")/../window/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/installed.sh"

# Starts the installed launcher as a desktop would, with the given environment,
# from a folder of the test's own, so that a stray save file lands nowhere else.
start_launcher() {
  local launcher=$1
  shift
  (cd "$WORK" && exec env -u XDG_DATA_HOME "$@" SDL_AUDIODRIVER=dummy "$launcher" \
    >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

wait_for_title() {
  local colour=
  for _ in $(seq 150); do
    import -window root "$WORK/shot.png"
    colour=$(pixel "$WORK/shot.png" 400 580)
    # Loading is all black: the title is its black bar on white.
    [ "$colour" = 0,0,0 ] && [ "$(pixel "$WORK/shot.png" 10 10)" = 255,255,255 ] && passed && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early; stderr: $(cat "$WORK/stderr")"
    sleep 0.1
  done
  fail "the title screen never came up (pixel (400, 580) is $colour, (10, 10) is $(pixel "$WORK/shot.png" 10 10))"
}

# Closes the window as its close button would and expects a clean end.
close_game() {
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --class nemoris | head -n 1)
  check "no game window" [ -n "$window" ]
  check "the window has no icon" grep -q 'Icon (32 x 32)' <<<"$(xprop -id "$window" _NET_WM_ICON)"
  python3 "$REPO/tests/window/close_window.py" "$window"
  expect_game_exit 0
}

# A whole run: the title comes up in the player's folder, the window closes,
# and the player's folder holds links to the install and a fresh save file.
play_once() {
  local folder=$1 data=$2
  shift 2
  start_launcher "$@"
  wait_for_title
  close_game
  check_player_folder "$folder" "$data"
}

# Marks a part of the test done in its log.
ok() {
  echo "ok: $*"
}

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "cmake --install: $(cat "$WORK/install.log")"
passed
LAUNCHER="$PREFIX/$BINDIR/nemoris"
DATA="$PREFIX/$DATADIR/nemoris/data"

check_layout "$PREFIX" "$BINDIR" "$LIBEXECDIR" "$DATADIR" "$REPO"
ok "layout"
check_desktop_entry "$PREFIX/$DATADIR/applications/nemoris.desktop"
ok "desktop entry"
check_metainfo "$ROOT"
ok "software centre metadata"
if [ -n "$SERVER_DIR" ]; then
  check "no score server in $SERVER_DIR" [ -x "$PREFIX/$SERVER_DIR/nemoris-scores" ]
  check "no manual page of the score server" [ -f "$PREFIX/$DATADIR/man/man8/nemoris-scores.8" ]
  ok "the score server"
fi

start_display
# Paths with spaces all the way, as a player's may have.
HOME_DIR="$WORK/home of player"
mkdir -p "$HOME_DIR"

play_once "$HOME_DIR/.local/share/nemoris" "$DATA" "$LAUNCHER" HOME="$HOME_DIR"
ok "first start without XDG_DATA_HOME: a folder under ~/.local/share"

play_once "$WORK/xdg data/nemoris" "$DATA" "$LAUNCHER" HOME="$HOME_DIR" XDG_DATA_HOME="$WORK/xdg data"
ok "XDG_DATA_HOME names the player's folder"

# A moved install: the player's links follow it; the save file stays.
mv "$PREFIX" "$WORK/moved"
play_once "$HOME_DIR/.local/share/nemoris" "$WORK/moved/$DATADIR/nemoris/data" \
  "$WORK/moved/$BINDIR/nemoris" HOME="$HOME_DIR" XDG_DATA_HOME=
ok "a moved install: links re-pointed, empty XDG_DATA_HOME ignored"

# Something of the player's own where a link should be is left alone.
own="$WORK/own home"
mkdir -p "$own/.local/share/nemoris/data/image"
touch "$own/.local/share/nemoris/data/image/mine.png"
code=0
(cd "$WORK" && exec env -u XDG_DATA_HOME HOME="$own" "$WORK/moved/$BINDIR/nemoris" \
  >"$WORK/stdout" 2>"$WORK/stderr") || code=$?
check "the launcher ended with $code over the player's own folder" [ "$code" = 1 ]
check "no clear message: $(cat "$WORK/stderr")" \
  grep -qF "$own/.local/share/nemoris/data/image is not a link" "$WORK/stderr"
check "the player's own file is gone" [ -f "$own/.local/share/nemoris/data/image/mine.png" ]
check "the game started anyway" [ ! -e "$own/.local/share/nemoris/data/save.dat" ]
ok "a folder of the player's own refuses to start, untouched"
