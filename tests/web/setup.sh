# Builds the page into the test build's folder and installs the browser
# tests' node modules from the lockfile.
# Called as: setup.sh <repo root> <folder of the page>.
set -euo pipefail
cd "$1"
scripts/build-web "$2" >/dev/null
if [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
fi
