source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
start_game_at_title
start_mode 1
xdotool mousemove 790 ${AIMY:-250}
deadline=$((SECONDS + 90))
n=0
while :; do
  xdotool mousedown 1; sleep 0.9; xdotool mouseup 1; sleep 0.2
  n=$((n+1))
  [ $((n % 3)) = 0 ] && screenshot "shot$n" >/dev/null
  SHOT=$(screenshot waiting)
  banner_shown && break
  [ "$SECONDS" -lt "$deadline" ] || fail "no end"
done
wait_until 30 "the result lines" result_shown
cp "$SHOT" /tmp/sw/block_result.png
echo "NEW: $(count_colour "$SHOT" 550 295 100 45 $NEW_ORANGE) after $n shots in $SECONDS s"
