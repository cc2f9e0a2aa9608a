# A recorded game checked by the program's verifier: `verify.sh <game command...>
# <replay>` passes when the line printed is the one kept beside the replay
# (NAME.expected) and the exit code 0. The game command is the program, or
# another platform's way of starting it.
set -euo pipefail
replay=${*: -1}
command=("${@:1:$#-1}")
expected=$(cat "${replay%.nrp}.expected")
status=0
said=$("${command[@]}" --verify "$replay" | tr -d '\r') || status=$?
[ "$said" = "$expected" ] && [ $status -eq 0 ] ||
  { echo "FAIL: $replay: said \"$said\" (exit $status), expected \"$expected\"" >&2; exit 1; }
echo "$said"
