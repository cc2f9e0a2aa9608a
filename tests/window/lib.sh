# Shared steps of the real-window tests: a private X display, the built game
# started as a player starts it, the mouse, screenshots and pixels.
# Each test script is called as: script <path to nemoris> <repo root>.
set -euo pipefail

GAME=$(realpath "$1")
REPO=$(realpath "$2")
# How the game is started, in its folder: another platform's tests put their
# own command here (and their own make_game_folder).
GAME_COMMAND=("$GAME")
WORK=$(mktemp -d /tmp/nemoris-window-XXXXXX)
SHOTS=${NEMORIS_SHOTS:-$WORK}
# The player's own data folder, where the game keeps what its folder cannot
# take: the test's, so that no test meets or leaves a save of the machine's user.
export XDG_DATA_HOME="$WORK/own"
GAME_PID=
XVFB_PID=

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# A working folder whose data/ shows the repo's images and sounds, so that the
# game's save file lands in the test's own folder.
make_game_folder() {
  mkdir -p "$WORK/game/data"
  ln -s "$REPO/data/image" "$WORK/game/data/image"
  ln -s "$REPO/data/sound" "$WORK/game/data/sound"
}

# From here on the game's sound goes, as the player would hear it, through
# SDL's disk audio driver into $CAPTURE.
CAPTURE="$WORK/audio.raw"
capture_sound() {
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$CAPTURE"
}

# A ring game begun with its sound captured, the pointer resting in the sky,
# away from every button and everything that sounds.
start_ring_game_heard() {
  capture_sound
  start_display
  make_game_folder
  start_game_at_title
  start_mode 0
  xdotool mousemove 200 100
}

# sound_check <checker> [arguments]: one of the sound checkers beside this
# file run over the captured sound; it prints what it finds wrong.
sound_check() {
  local checker=$1
  shift
  check "the disk audio driver wrote nothing" [ -s "$CAPTURE" ]
  check "$checker: the sound is wrong" python3 "$REPO/tests/window/$checker" "$CAPTURE" "$@"
}

# The player's system speaks $PLAYER_LANG: Japanese, the game's own language,
# unless a test says another.
PLAYER_LANG=ja_JP.UTF-8

# Starts the game in its folder, or in the folder given.
start_game() {
  (cd "${1:-$WORK/game}" && exec env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" LANG="$PLAYER_LANG" LC_ALL= \
    LC_MESSAGES= "${GAME_COMMAND[@]}" >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

# Waits for the game's error box, captioned "エラー", and leaves its window
# in $BOX. xdotool's name search misses the box's title; xwininfo reads it.
BOX=
wait_for_error_box() {
  for _ in $(seq 100); do
    # A window that goes while the tree is read fails the query: look again.
    BOX=$(xwininfo -root -tree 2>/dev/null | awk '/"エラー"/ {print $1; exit}') || BOX=
    # A system box that cannot be drawn may show for a moment and go before
    # the game's own box takes its place: wait for one that stays.
    if [ -n "$BOX" ]; then
      sleep 0.5
      xwininfo -id "$BOX" >/dev/null 2>&1 && passed && return 0
    fi
    sleep 0.2
  done
  fail "no error box appeared; stderr: $(cat "$WORK/stderr")"
}

game_window() {
  timeout 20 xdotool search --sync --onlyvisible --class nemoris | head -n 1
}

screenshot() {
  import -window root "$SHOTS/$1.png"
  echo "$SHOTS/$1.png"
}

# A player's click: the pointer arrives, then the button goes down and up.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# Closes the game's window as its close button would.
close_game_window() {
  python3 "$REPO/tests/window/close_window.py" "$(game_window)"
}

# Polls a check until it holds, for up to SECONDS. Before each try $SHOT names
# a fresh screenshot, so that the check can look at the screen.
SHOT=
wait_until() {
  local seconds=$1 what=$2 deadline
  shift 2
  deadline=$((SECONDS + seconds))
  while :; do
    SHOT=$(screenshot waiting)
    "$@" && passed && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "$what did not happen within ${seconds}s"
    sleep 0.1
  done
}

# How many pixels of the W x H box at (X, Y) of a screenshot have the colour.
count_colour() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
  # The others go to a colour of their own first: painted black at once, they
  # would be counted when black is the colour asked for.
  local others='rgb(1,2,3)'
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -alpha off \
    -fill "$others" +opaque "rgb($colour)" -fill white -opaque "rgb($colour)" -fill black -opaque "$others" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# A fingerprint of a box of a screenshot: equal for equal pictures.
box_signature() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -format '%#' info:
}

# A fingerprint of where the pure white pixels of a box lie, blind to what
# lies behind them: two boxes showing the same white text match.
white_signature() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off \
    -fill black +opaque "rgb($WHITE)" -format '%#' info:
}

# True when the pixel is the colour darkened to half, as under a black veil
# of half weight (each channel within 3 of half).
is_veiled() {
  local file=$1 x=$2 y=$3 colour=$4 seen a b i
  seen=$(pixel "$file" "$x" "$y")
  for i in 1 2 3; do
    a=$(echo "$colour" | cut -d, -f"$i")
    b=$(echo "$seen" | cut -d, -f"$i")
    [ $((b - a / 2)) -le 3 ] && [ $((a / 2 - b)) -le 3 ] || return 1
  done
}

# A quick left click where the mouse is: short enough to loose an arrow at
# once, as a player's tap does.
tap() {
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
}

right_click() {
  xdotool mousedown 3
  sleep 0.1
  xdotool mouseup 3
}

# expect_settings <fullscreen> <mute>: data/settings.txt holds the two
# choices, each 0 or 1.
expect_settings() {
  local held
  held=$(cat "$WORK/game/data/settings.txt" 2>&1)
  [ "$held" = "$(printf 'fullscreen=%s\nmute=%s' "$1" "$2")" ] ||
    fail "settings.txt holds: $held; expected fullscreen=$1, mute=$2"
  passed
}

# Writes data/save.dat with the two best scores (ring, block), each a signed
# 32-bit little-endian number.
write_save() {
  python3 -c 'import struct, sys; sys.stdout.buffer.write(struct.pack("<ii", int(sys.argv[1]), int(sys.argv[2])))' \
    "$1" "$2" >"$WORK/game/data/save.dat"
}

# What the game's screens show, judged from $SHOT. The banner box lies in the
# "G" of "GAME OVER" and the "A" of "GAME CLEAR"; the result box holds the
# score and rank lines; only text drawn over the veil is pure white there.
readonly RED=255,0,0 WHITE=255,255,255 NEW_ORANGE=255,80,0 YELLOW=255,255,0
ready_shown() { [ "$(count_colour "$SHOT" 300 240 210 60 $RED)" -gt 50 ]; }
ready_gone() { ! ready_shown; }
title_shown() { [ "$(pixel "$SHOT" 400 580)" = 0,0,0 ] && [ "$(pixel "$SHOT" 10 10)" = $WHITE ]; }
banner_shown() { [ "$(count_colour "$SHOT" 245 250 55 40 $WHITE)" -gt 50 ]; }
result_shown() {
  [ "$(count_colour "$SHOT" 245 250 55 40 $WHITE)" -eq 0 ] &&
    [ "$(count_colour "$SHOT" 180 170 300 70 $WHITE)" -gt 50 ]
}
result_gone() { ! result_shown; }
new_shown() { [ "$(count_colour "$SHOT" 550 295 100 45 $NEW_ORANGE)" -gt 20 ]; }
# The result screen's score, as its pixels, to compare with another's.
result_score() { white_signature "$1" 340 170 100 40; }
# The mark in the corner while a replay is watched.
replay_mark_shown() { [ "$(count_colour "$SHOT" 700 566 100 30 $YELLOW)" -gt 20 ]; }

# The sky at the left edge, where no ring, bird or arrow ever comes: the
# place to see the veil of the pause and result screens. $SKY is its colour
# in play, left by start_mode.
readonly SKY_X=5 SKY_Y=300
field_veiled() { is_veiled "$SHOT" $SKY_X $SKY_Y "$SKY"; }
field_clear() { [ "$(pixel "$SHOT" $SKY_X $SKY_Y)" = "$SKY" ]; }

# Starts the game and waits for its title screen.
start_game_at_title() {
  start_game
  check "no game window" [ -n "$(game_window)" ]
  wait_until 30 "the title screen" title_shown
}

# From the title screen into a game of the mode (0 ring, 1 block) until play
# begins; leaves the field's unveiled sky colour in $SKY and a screenshot of
# the countdown in $READY_SHOT. On a busy machine one screenshot can take
# longer than the two seconds of the countdown; then the first screenshot of
# play stands in for it.
SKY=
READY_SHOT="$WORK/ready.png"
game_begun() { ready_shown || ! title_shown; }
start_mode() {
  click_at 400 $((300 + 70 * $1))
  wait_until 30 "READY?" game_begun
  cp "$SHOT" "$READY_SHOT"
  SKY=$(pixel "$SHOT" $SKY_X $SKY_Y)
  wait_until 30 "the end of the countdown" ready_gone
}

# Shoots into the ground just before the archer's feet until the ring game
# is lost and the result screen shows its banner.
lose_ring_game() {
  xdotool mousemove 300 590
  local deadline=$((SECONDS + 40))
  while :; do
    tap
    sleep 0.35
    SHOT=$(screenshot waiting)
    banner_shown && passed && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "the ring game did not end"
  done
}

# A block game played to its end: full draws loosed across the field nearly
# level, through the birds' path, which hit some birds in most games. True
# when its result, on the screen at the end, shows a new best.
play_block_game() {
  xdotool mousemove 790 250
  local deadline=$((SECONDS + 120))
  while :; do
    xdotool mousedown 1
    sleep 0.7
    xdotool mouseup 1
    sleep 0.1
    SHOT=$(screenshot waiting)
    banner_shown || result_shown && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the block game did not end"
  done
  wait_until 30 "the result lines" result_shown
  new_shown
}

# Block games from the title, "リトライ" after each, until one makes a new
# best; leaves the game on the result lines that show "NEW".
make_block_best() {
  start_mode 1
  block_games_until_best
}

# The loop of make_block_best, from the first block game in play.
block_games_until_best() {
  local game
  for game in 1 2 3 4 5; do
    play_block_game && passed && return 0
    echo "block game $game made no new best"
    click_at 230 420              # "リトライ"
    wait_until 30 "the next block game" result_gone
    wait_until 30 "the end of the countdown" ready_gone
  done
  fail "five block games made no new best"
}

# The score server named by $NEMORIS_SCORES on 127.0.0.1, on the port given
# or a free one, with a database of the test's own; its address in $BOARD.
BOARD=
BOARD_PID=
start_board() {
  check "no score server in NEMORIS_SCORES" [ -x "${NEMORIS_SCORES:-}" ]
  "$NEMORIS_SCORES" --listen "127.0.0.1:${1:-0}" --database "$WORK/scores.db" >"$WORK/board.out" 2>"$WORK/board.log" &
  BOARD_PID=$!
  for _ in $(seq 300); do
    grep -q "listening on" "$WORK/board.out" && break
    sleep 0.1
  done
  local port
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/board.out")
  check "the score server did not start: $(cat "$WORK/board.log")" [ -n "$port" ]
  BOARD="http://127.0.0.1:$port"
}

# A port of 127.0.0.1 where nothing listens.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}


# What the board's screens show, judged from $SHOT. The status line takes the
# place of the result's "ランキングに送る", in white over the veil; the name
# screen is white, with its heading and the black frame of the line above
# the name typed in it; the board screen is white to its foot.
readonly BLACK=0,0,0 OWN_BLUE=0,90,200
status_shown() { field_veiled && [ "$(count_colour "$SHOT" 100 455 600 55 $WHITE)" -gt 50 ]; }
status_signature() { white_signature "$1" 100 455 600 55; }
# The status line, other than the one of the screenshot named.
status_unlike() { status_shown && [ "$(status_signature "$SHOT")" != "$(status_signature "$1")" ]; }
# "ランキングに送る", black, where the status line will stand.
send_entry_shown() {
  field_veiled && [ "$(count_colour "$SHOT" 240 460 320 40 $BLACK)" -gt 100 ] &&
    [ "$(count_colour "$SHOT" 100 455 600 55 $WHITE)" -eq 0 ]
}
# "送信中…" is short; "つながりません。あとで送ります" reaches far to the left.
cannot_reach_shown() { status_shown && [ "$(count_colour "$SHOT" 100 455 150 55 $WHITE)" -gt 20 ]; }
name_screen_shown() {
  [ "$(pixel "$SHOT" 10 10)" = $WHITE ] && [ "$(pixel "$SHOT" 400 580)" = $WHITE ] &&
    [ "$(pixel "$SHOT" 200 255)" = $BLACK ] && [ "$(pixel "$SHOT" 400 230)" = $BLACK ] &&
    [ "$(count_colour "$SHOT" 200 150 400 40 $BLACK)" -gt 100 ]
}
# More black in the line than its blinking cursor makes.
name_typed() { name_screen_shown && [ "$(count_colour "$SHOT" 205 235 390 40 $BLACK)" -gt 100 ]; }
board_screen_shown() { [ "$(pixel "$SHOT" 10 10)" = $WHITE ] && [ "$(pixel "$SHOT" 400 580)" = $WHITE ]; }
# The first row of all time, in the colour of the player's own name.
own_first_row_shown() { board_screen_shown && [ "$(count_colour "$SHOT" 40 160 350 32 $OWN_BLUE)" -gt 50 ]; }

# "rank name score id" of the first entry of the ring board of all time.
first_ring_entry() {
  python3 -c 'import json, sys, urllib.request
entries = json.load(urllib.request.urlopen(sys.argv[1] + "/v1/boards/ring"))["entries"]
print(*(entries[0][key] for key in ("rank", "name", "score", "id")) if entries else "none")' "$BOARD"
}

# The HTTP status of a GET from the board.
board_status() {
  python3 -c 'import sys, urllib.error, urllib.request
try:
    print(urllib.request.urlopen(sys.argv[1]).status)
except urllib.error.HTTPError as error:
    print(error.code)' "$BOARD$1"
}

# Waits, a bounded time, for the outbox to hold nothing.
outbox_emptied() { [ -z "$(ls -A "$WORK/game/data/outbox")" ]; }
wait_for_empty_outbox() {
  for _ in $(seq 150); do
    outbox_emptied && break
    sleep 0.2
  done
  check "$1: the outbox still holds $(ls "$WORK/game/data/outbox")" outbox_emptied
}

# Sends the ring game lost on the result screen: "ランキングに送る".
send_result() {
  click_at 400 480
  xdotool mousemove 200 100
}

# The board as a player meets it, the name given: a ring game lost and sent
# while the board is down asks the name, waits in the outbox and goes at the
# next start once the board is up; a second game goes at once, without the
# name asked again, and shows its rank; the board's screen plays the kept
# game back.
outbox_story() {
  local name=$1 command=("${GAME_COMMAND[@]}") port down queued kept second
  local outbox="$WORK/game/data/outbox" last="$WORK/game/data/replays/last-ring.nrp"
  port=$(free_port)
  GAME_COMMAND=("${command[@]}" --scores "http://127.0.0.1:$port")

  start_game_at_title
  start_mode 0
  lose_ring_game
  wait_until 30 "the result lines" result_shown
  cp "$SHOT" "$SHOTS/story-result.png"
  check "no \"ランキングに送る\" on the result" send_entry_shown
  send_result
  wait_until 10 "the name screen" name_screen_shown
  cp "$SHOT" "$SHOTS/story-name-screen.png"
  xdotool type --delay 150 "$name"
  wait_until 10 "the name in the line" name_typed
  cp "$SHOT" "$SHOTS/story-name-typed.png"
  xdotool key Return
  wait_until 20 "the line saying the board cannot be reached" cannot_reach_shown
  down=$SHOTS/story-board-down.png
  cp "$SHOT" "$down"
  check "settings.txt holds: $(cat "$WORK/game/data/settings.txt")" grep -qxF "name=$name" "$WORK/game/data/settings.txt"
  check "the outbox holds: $(ls -A "$outbox" | tr '\n' ' ')" [ "$(ls -A "$outbox" | wc -l)" -eq 1 ]
  queued=$outbox/$(ls -A "$outbox")
  check "the queued game differs from the game played" cmp -s "$queued" "$last"
  kept=$(sha256sum <"$queued" | cut -c1-64)
  click_at 470 420                # "タイトル"
  wait_until 30 "the title screen" title_shown
  click_at 400 440                # "終了"
  expect_game_exit 0
  check "the game left the outbox while the board was down" [ -f "$queued" ]

  start_board "$port"
  start_game_at_title
  wait_for_empty_outbox "the board up at the start"
  check "the board's first entry is $(first_ring_entry)" [ "$(first_ring_entry)" = "1 $name 0 $kept" ]

  start_mode 0
  lose_ring_game
  wait_until 30 "the result lines" result_shown
  send_result
  wait_until 10 "the status line without the name asked" status_shown
  wait_for_empty_outbox "the second game sent"
  wait_until 10 "the rank line" status_unlike "$down"
  cp "$SHOT" "$SHOTS/story-rank.png"
  second=$(sha256sum <"$last" | cut -c1-64)
  check "the second game's replay is the first's" [ "$second" != "$kept" ]
  check "the board kept no second game" [ "$(board_status "/v1/replays/$second")" = 200 ]
  check "the board's first entry is $(first_ring_entry)" [ "$(first_ring_entry)" = "1 $name 0 $kept" ]

  click_at 470 420                # "タイトル"
  wait_until 30 "the title screen" title_shown
  click_at 190 40                 # "ランキング", beside "設定"
  wait_until 20 "the player's name first on the board" own_first_row_shown
  cp "$SHOT" "$SHOTS/story-board.png"
  click_at 200 176
  wait_until 30 "the REPLAY mark of the board's game" replay_mark_shown
  cp "$SHOT" "$SHOTS/story-board-replay.png"
  xdotool key Escape
  wait_until 30 "the title screen after the replay" title_shown
  click_at 400 440                # "終了"
  expect_game_exit 0
}

# The player's data file beside the save file, written by E on the title and
# taken in by I (src/saves/carry_file.h).
CARRY_NAME=nemoris-data.dat
# carried_bests <file>: the bests the file holds, as "ring block".
carried_bests() {
  python3 -c 'import struct, sys; print(*struct.unpack("<ii", open(sys.argv[1], "rb").read()[10:18]))' "$1"
}
# The two lines of the title's bar, where the game says what came of E or I.
bar_lines_shown() { [ "$(count_colour "$SHOT" 20 530 700 60 $WHITE)" -gt 100 ]; }
bar_two_lines() { bar_lines_shown && [ "$(count_colour "$SHOT" 20 563 700 28 $WHITE)" -gt 50 ]; }

# take_in_and_give_back <game folder> <carried file> <name>: a copy of the
# game that has never been played, in the folder, refuses a broken copy of
# the file and changes nothing, then takes the file in with I and holds every
# best it carries, with the block best's game; E then writes it out again,
# byte for byte the file it took in. Leaves the game at its title.
take_in_and_give_back() {
  local folder=$1 carried=$2 name=$3 quiet
  head -c 40 "$carried" >"$folder/data/$CARRY_NAME"
  xdotool mousemove 100 100
  start_game "$folder"
  check "no game window" [ -n "$(game_window)" ]
  wait_until 30 "the title screen" title_shown
  quiet=$(box_signature "$SHOT" 0 526 800 74)
  xdotool key i
  wait_until 10 "the refusal of a file cut short on the bar" \
    eval '[ "$(box_signature "$SHOT" 0 526 800 74)" != "$quiet" ]'
  cp "$SHOT" "$SHOTS/$name-refused.png"
  expect_bests missing "$folder/data/save.dat"

  cp "$carried" "$folder/data/$CARRY_NAME"
  xdotool key i
  wait_until 10 "the save file from the carried one" test -s "$folder/data/save.dat"
  expect_bests "$(carried_bests "$carried")" "$folder/data/save.dat"
  check "the carried block best's game was not kept" \
    python3 - "$carried" "$folder/data/replays/best-block.nrp" <<'PY'
import struct, sys
carried = open(sys.argv[1], "rb").read()
ring, block = struct.unpack("<II", carried[18:26])
sys.exit(0 if carried[26 + ring:26 + ring + block] == open(sys.argv[2], "rb").read() else 1)
PY
  wait_until 10 "the line that the file was taken in" bar_lines_shown
  cp "$SHOT" "$SHOTS/$name-taken.png"

  rm "$folder/data/$CARRY_NAME"
  xdotool key e
  wait_until 10 "the file written again" test -s "$folder/data/$CARRY_NAME"
  wait_until 10 "where the file went, on the bar" bar_two_lines
  cp "$SHOT" "$SHOTS/$name-given-back.png"
  check "the file written again differs from the one taken in" cmp -s "$carried" "$folder/data/$CARRY_NAME"
}
