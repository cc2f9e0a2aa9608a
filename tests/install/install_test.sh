# The installed game as a packager lays it out and a player starts it: the
# layout, the desktop entry, and the launcher giving each player a folder of
# their own under a private X display.
# Usage: install_test.sh <build dir> <repo root> <bindir> <libexecdir> <datadir>
set -euo pipefail

BUILD=$(realpath "$1")
REPO=$(realpath "$2")
BINDIR=$3
LIBEXECDIR=$4
DATADIR=$5
WORK=$(mktemp -d /tmp/nemoris-install-XXXXXX)
PREFIX="$WORK/install root"
GAME_PID=
XVFB_PID=
passed=0

source "$(dirname "${BASH_SOURCE[0]}")/../window/session.sh"

# Starts the installed launcher as a desktop would, with the given environment,
# from a folder of the test's own, so that a stray save file lands nowhere else.
start_launcher() {
  local launcher=$1
  shift
  (cd "$WORK" && exec env -u XDG_DATA_HOME "$@" SDL_AUDIODRIVER=dummy "$launcher" \
    >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

wait_for_title() {
  local colour=
  for _ in $(seq 150); do
    import -window root "$WORK/shot.png"
    colour=$(pixel "$WORK/shot.png" 400 580)
    # Loading is all black: the title is its black bar on white.
    [ "$colour" = 0,0,0 ] && [ "$(pixel "$WORK/shot.png" 10 10)" = 255,255,255 ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early; stderr: $(cat "$WORK/stderr")"
    sleep 0.1
  done
  fail "the title screen never came up (pixel (400, 580) is $colour, (10, 10) is $(pixel "$WORK/shot.png" 10 10))"
}

# Closes the window as its close button would and expects a clean end.
close_game() {
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --class nemoris | head -n 1)
  [ -n "$window" ] || fail "no game window"
  xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no icon"
  python3 "$REPO/tests/window/close_window.py" "$window"
  expect_game_exit 0
}

# A whole run: the title comes up in the player's folder, the window closes,
# and the player's folder holds links to the install and a fresh save file.
play_once() {
  local folder=$1 data kind
  data=$(cd "$2" && pwd -P)
  shift 2
  start_launcher "$@"
  wait_for_title
  close_game
  for kind in image sound; do
    [ -L "$folder/data/$kind" ] || fail "$folder/data/$kind is not a link"
    [ "$(readlink "$folder/data/$kind")" = "$data/$kind" ] ||
      fail "$folder/data/$kind points to $(readlink "$folder/data/$kind"), not $data/$kind"
  done
  [ "$(od -An -tx1 "$folder/data/save.dat" | tr -d ' \n')" = 0000000000000000 ] ||
    fail "the player's save.dat is missing or holds something else"
}

pass() {
  echo "ok: $*"
  passed=$((passed + 1))
}

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "cmake --install: $(cat "$WORK/install.log")"
LAUNCHER="$PREFIX/$BINDIR/nemoris"
DATA="$PREFIX/$DATADIR/nemoris/data"

# The layout.
[ -x "$LAUNCHER" ] || fail "no launcher in $BINDIR"
[ -x "$PREFIX/$LIBEXECDIR/nemoris/nemoris" ] || fail "no program in $LIBEXECDIR/nemoris"
diff -r "$REPO/data/image" "$DATA/image" >/dev/null || fail "the installed images differ from data/image"
diff -r "$REPO/data/sound" "$DATA/sound" >/dev/null || fail "the installed sounds differ from data/sound"
[ ! -e "$DATA/save.dat" ] || fail "a save file was installed"
for size in 16 32 128 256; do
  icon="$PREFIX/$DATADIR/icons/hicolor/${size}x$size/apps/nemoris.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon"
done
pass "layout"

# The desktop entry.
entry="$PREFIX/$DATADIR/applications/nemoris.desktop"
[ -f "$entry" ] || fail "no desktop entry"
for line in 'Name=ネモリス' 'Name[en]=Nemoris' 'Exec=nemoris' 'Icon=nemoris' \
            'Categories=Game;ArcadeGame;' 'Terminal=false'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done
grep -q '^Comment=.' "$entry" || fail "the desktop entry has no comment"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
else
  echo "note: desktop-file-validate is not installed; the entry was checked by its lines only"
fi
pass "desktop entry"

start_display
# Paths with spaces all the way, as a player's may have.
HOME_DIR="$WORK/home of player"
mkdir -p "$HOME_DIR"

play_once "$HOME_DIR/.local/share/nemoris" "$DATA" "$LAUNCHER" HOME="$HOME_DIR"
pass "first start without XDG_DATA_HOME: a folder under ~/.local/share"

play_once "$WORK/xdg data/nemoris" "$DATA" "$LAUNCHER" HOME="$HOME_DIR" XDG_DATA_HOME="$WORK/xdg data"
pass "XDG_DATA_HOME names the player's folder"

# A moved install: the player's links follow it; the save file stays.
mv "$PREFIX" "$WORK/moved"
play_once "$HOME_DIR/.local/share/nemoris" "$WORK/moved/$DATADIR/nemoris/data" \
  "$WORK/moved/$BINDIR/nemoris" HOME="$HOME_DIR" XDG_DATA_HOME=
pass "a moved install: links re-pointed, empty XDG_DATA_HOME ignored"

# Something of the player's own where a link should be is left alone.
own="$WORK/own home"
mkdir -p "$own/.local/share/nemoris/data/image"
touch "$own/.local/share/nemoris/data/image/mine.png"
code=0
(cd "$WORK" && exec env -u XDG_DATA_HOME HOME="$own" "$WORK/moved/$BINDIR/nemoris" \
  >"$WORK/stdout" 2>"$WORK/stderr") || code=$?
[ "$code" = 1 ] || fail "the launcher ended with $code over the player's own folder"
grep -qF "$own/.local/share/nemoris/data/image is not a link" "$WORK/stderr" ||
  fail "no clear message: $(cat "$WORK/stderr")"
[ -f "$own/.local/share/nemoris/data/image/mine.png" ] || fail "the player's own file is gone"
[ ! -e "$own/.local/share/nemoris/data/save.dat" ] || fail "the game started anyway"
pass "a folder of the player's own refuses to start, untouched"

echo "$passed passed, 0 failed"
