# The games recorded in a real window on Linux (tests/replays) verify with the
# Windows build under Wine, each to the very line the Linux build prints.
source "$(dirname "$0")/wine.sh"
make_game_folder
for replay in "$REPO"/tests/replays/*.nrp; do
  expected=$(cat "${replay%.nrp}.expected")
  said=$(cd "$WORK/game" && DISPLAY= wine nemoris.exe --verify "$(winepath -w "$replay")" | tr -d '\r') || true
  check "$(basename "$replay") under Wine: \"$said\", on Linux \"$expected\"" [ "$said" = "$expected" ]
done
