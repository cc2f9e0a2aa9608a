# The board as a player meets it, through libcurl: a ring game sent while the
# board is down, under a name typed in Japanese, waits in the outbox and goes
# once the board is up; the next goes at once and is ranked, and the board's
# screen plays the kept game back.
source "$(dirname "$0")/lib.sh"
start_display
make_game_folder
outbox_story ネモ太
