# Builds the Windows release into the test build's folder and makes a fresh
# Wine prefix for the Wine tests of this run, with the locales that Wine takes
# Windows' own language from (the machine may have none but C).
# Called as: setup.sh <repo root> <Wine prefix> <folder of the release>.
set -euo pipefail
"$1/scripts/build-windows" "$3" >/dev/null
rm -rf "$2"
WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= wine wineboot --init
WINEPREFIX=$2 wineserver --wait
rm -rf "$2.locales"
mkdir -p "$2.locales"
for locale in ja_JP en_US; do
  localedef -i "$locale" -f UTF-8 "$2.locales/$locale.UTF-8"
done
