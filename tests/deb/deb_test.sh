# The Debian package as a player gets it: made by scripts/build-deb (which
# fails on lintian's errors), unpacked into a throw-away root, laid out and
# described as the install rules promise, and started from its menu entry's
# command under a private X display.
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
