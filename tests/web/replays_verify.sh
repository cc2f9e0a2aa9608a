# The games recorded in a real window on Linux (tests/replays) verify with the
# page's build run by Node, each to the very line the Linux build prints; a
# named pipe given in a replay's place is turned away, never waited on.
# Called as: replays_verify.sh <repo root> <the page's program for Node>
set -uo pipefail
failed=0
for replay in "$1"/tests/replays/*.nrp; do
  bash "$1/tests/replays/verify.sh" node "$2" "$replay" || failed=1
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkfifo "$folder/game.nrp"
status=0
said=$(timeout 60 node "$2" --verify "$folder/game.nrp") || status=$?
if [ $status -ne 1 ] || [ -z "$said" ] || [ "$(printf '%s\n' "$said" | wc -l)" -ne 1 ]; then
  echo "FAIL: a pipe with no writer said \"$said\" (exit $status), expected one line and exit 1" >&2
  failed=1
fi
exit $failed
