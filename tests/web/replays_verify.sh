# The games recorded in a real window on Linux (tests/replays) verify with the
# page's build run by Node, each to the very line the Linux build prints.
# Called as: replays_verify.sh <repo root> <the page's program for Node>
set -uo pipefail
failed=0
for replay in "$1"/tests/replays/*.nrp; do
  bash "$1/tests/replays/verify.sh" node "$2" "$replay" || failed=1
done
exit $failed
