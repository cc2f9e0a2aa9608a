# The unzipped game under Wine: a game left in the outbox goes, through
# WinHTTP, to the board that --scores names once it is up, and stays there
# while it is down.
source "$(dirname "$0")/wine.sh"
start_display
make_game_folder
outbox_story
