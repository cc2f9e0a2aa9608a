# The Windows release under Wine, driven with the real-window tests' steps.
# Each test script is called as: script <nemoris-windows.zip> <repo root> <Wine prefix>,
# the prefix made once for the run by setup.sh.
source "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"

export WINEPREFIX=$3 WINEDEBUG=-all
# No .NET or browser engine to install: the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Windows in the player's language ($PLAYER_LANG), from the locales setup.sh made.
WINE=(env LOCPATH="$3.locales" wine)
GAME_COMMAND=("${WINE[@]}" nemoris.exe)

# Wine makes and drops windows of its own while the game starts, and a
# search that meets one as it goes fails: search again.
game_window() {
  local window
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --class nemoris 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && echo "$window" && return 0
    sleep 0.2
  done
}

# The prefix's %APPDATA%, as the game sees it.
appdata() {
  echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
}

# The zip unpacked as a player unpacks it, on a machine with no save of the
# game anywhere yet.
make_game_folder() {
  unzip -q "$GAME" -d "$WORK/game"
  rm -rf "$(appdata)/nemoris"
}

# Wine's own processes end with the test, not on the next test's display.
end_wine() {
  local status=$?
  wineserver -k 2>/dev/null || true
  cleanup "$status"
}
trap end_wine EXIT
