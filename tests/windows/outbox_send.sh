# The unzipped game under Wine, through WinHTTP: a ring game sent while the
# board is down waits in the outbox and goes once the board is up; the next
# goes at once and is ranked, and the board's screen plays the kept game back.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
outbox_story ann
