# The Debian packages as a player and an operator get them: made by
# scripts/build-deb (which fails on lintian's errors), unpacked into a
# throw-away root, laid out and described as the install rules promise; the
# game started from its menu entry's command under a private X display, the
# score server's unit checked by systemd and the server started and stopped.
# Usage: deb_test.sh <path to nemoris> <repo root> <project version>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../install/installed.sh"
VERSION=$3

"$REPO/scripts/build-deb" "$WORK/deb" >"$WORK/build.log" 2>&1 ||
  fail "scripts/build-deb: $(tail -n 40 "$WORK/build.log")"
passed
# Warnings too: the package should give a reviewer nothing to ask for.
lintian_found=$(grep -E '^[EW]: nemoris' "$WORK/build.log" || true)
check "lintian found: $lintian_found" [ -z "$lintian_found" ]

# The package takes its version from the project.
deb="$WORK/deb/nemoris_${VERSION}_$(dpkg --print-architecture).deb"
check "no $(basename "$deb"); built: $(ls "$WORK/deb")" [ -f "$deb" ]
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libcurl4 fonts-rocknroll fonts-ipafont-gothic; do
  check "the package does not depend on $needed: $depends" grep -q "$needed" <<<"$depends"
done

ROOT="$WORK/root"
dpkg -x "$deb" "$ROOT"
check "the game's package holds the score server" [ ! -e "$ROOT/usr/sbin" ]
check_layout "$ROOT/usr" games libexec share "$REPO"
entry="$ROOT/usr/share/applications/nemoris.desktop"
check_desktop_entry "$entry"
check_metainfo "$ROOT"
newest=$(grep -m 1 -o '<release version="[^"]*"' "$ROOT"/usr/share/metainfo/*.metainfo.xml)
check "the metadata's newest release is $newest, not $VERSION" [ "$newest" = "<release version=\"$VERSION\"" ]

# The menu's command, found where a player's PATH finds games.
GAME_COMMAND=("$(sed -n 's/^Exec=//p' "$entry")")
export PATH="$ROOT/usr/games:$PATH" HOME="$WORK/home"
unset XDG_DATA_HOME
mkdir -p "$WORK/game" "$HOME"
start_display
start_game_at_title
click_at 400 440 # "終了"
expect_game_exit 0
check_player_folder "$HOME/.local/share/nemoris" "$ROOT/usr/share/nemoris/data"

# The score server's package: a daemon in sbin with its manual page, and its
# unit, which the package enables and starts.
server_deb="$WORK/deb/nemoris-scores_${VERSION}_$(dpkg --print-architecture).deb"
check "no $(basename "$server_deb"); built: $(ls "$WORK/deb")" [ -f "$server_deb" ]
SERVER_ROOT="$WORK/server root"
dpkg -x "$server_deb" "$SERVER_ROOT"
check "the server is not in /usr/sbin" [ -x "$SERVER_ROOT/usr/sbin/nemoris-scores" ]
check "no manual page in section 8" [ -f "$SERVER_ROOT/usr/share/man/man8/nemoris-scores.8.gz" ]
unit=$(compgen -G "$SERVER_ROOT/*lib/systemd/system/nemoris-scores.service") || fail "no unit nemoris-scores.service"
check "the unit is not packaging/nemoris-scores.service" cmp -s "$unit" "$REPO/packaging/nemoris-scores.service"
dpkg-deb -e "$server_deb" "$WORK/server control"
for step in "deb-systemd-helper enable 'nemoris-scores.service'" "deb-systemd-invoke \$_dh_action 'nemoris-scores.service'"; do
  check "the package's postinst lacks: $step" grep -qF "$step" "$WORK/server control/postinst"
done

# systemd's own check of the unit, against this system's units and the
# package's program and manual page.
cp -rn /lib/systemd/system/. "$(dirname "$unit")/"
verified=$(MANPATH="$SERVER_ROOT/usr/share/man" systemd-analyze verify --root="$SERVER_ROOT" "$unit" 2>&1) ||
  fail "systemd-analyze verify: $verified"
check "systemd-analyze verify found: $verified" [ -z "$verified" ]

# The packaged server on a free port with a database of its own answers
# /v1/health, and SIGTERM stops it with 0.
mkdir -p "$WORK/scores"
(cd "$WORK/scores" && exec "$SERVER_ROOT/usr/sbin/nemoris-scores" --listen 127.0.0.1:0 \
  --database "$WORK/scores/scores.db" >"$WORK/stdout" 2>"$WORK/stderr") &
GAME_PID=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^nemoris-scores: listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/stdout")
  [ -n "$port" ] && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the server ended early: $(cat "$WORK/stderr")"
  sleep 0.1
done
check "the server never listened: $(cat "$WORK/stderr")" [ -n "$port" ]
health=$(curl -s -o /dev/null -w '%{http_code}' --max-time 10 "http://127.0.0.1:$port/v1/health" || true)
check "/v1/health answered $health" [ "$health" = 200 ]
check "no database at $WORK/scores/scores.db" [ -f "$WORK/scores/scores.db" ]
kill -TERM "$GAME_PID"
expect_game_exit 0
