# The games recorded in a real window on Linux (tests/replays) verify with the
# Windows build under Wine, each to the very line the Linux build prints.
source "$(dirname "$0")/wine.sh"
make_game_folder
verify_under_wine() {
  (cd "$WORK/game" && DISPLAY= wine nemoris.exe --verify "$(winepath -w "$1")" | tr -d '\r') || true
}
for replay in "$REPO"/tests/replays/*.nrp; do
  expected=$(cat "${replay%.nrp}.expected")
  said=$(verify_under_wine "$replay")
  check "$(basename "$replay") under Wine: \"$said\", on Linux \"$expected\"" [ "$said" = "$expected" ]
done

# A replay a player has named in their own language: Windows hands the program
# such a name only in UTF-16, which the system's code page cannot always hold.
export LC_ALL=C.UTF-8
named=$WORK/ベストのリプレイ.nrp
cp "$replay" "$named"
said=$(verify_under_wine "$named")
check "a replay with a Japanese name under Wine: \"$said\", expected \"$expected\"" [ "$said" = "$expected" ]
