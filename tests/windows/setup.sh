# Builds the Windows release and makes a fresh Wine prefix for the Wine tests
# of this run. Called as: setup.sh <repo root> <Wine prefix>.
set -euo pipefail
"$1/scripts/build-windows" >/dev/null
rm -rf "$2"
WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= wine wineboot --init
WINEPREFIX=$2 wineserver --wait
