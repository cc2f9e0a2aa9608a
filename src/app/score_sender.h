// Sends the games in the outbox to the board, one at a time and oldest
// first, from the frame loop: a step never waits on the network. A game
// leaves the outbox only once the board has kept it or refused it for good;
// while the board is away, busy or out of order, it stays, and the sender
// tries again later, waiting longer each time, and at every start. With no
// board address nothing is ever sent, and the network is never touched.
#pragma once

#include <string>

struct Replay;

// What the board said of the last game it answered for.
struct BoardAnswer {
    std::string path;  // the game's outbox file, as sendGame gave it; empty before any answer
    bool accepted;     // on the board: kept now, or kept before
    std::string mode;  // "ring" or "block"
    int score;
    int rank;            // its place on the mode's board of all time, from 1
    int dayRank;         // and on today's
    std::string reason;  // why the board refused it for good, UTF-8; empty when accepted
};

struct ScoreSender {
    std::string board;    // the board's address, without a '/' at its end; empty: sending is off
    int healthRequest;    // asking the page's own address whether a board serves it; -1 when not
    int request;          // the request on its way, -1 when none
    std::string sending;  // the outbox file of that request
    std::string name;     // the player's name in it, percent-encoded
    bool lookAgain;       // the outbox may hold a game to send
    int waitFrom;         // milliseconds() when the wait began
    int waitMs;           // no new try before waitFrom + waitMs
    int backoffMs;        // the wait after the last try the board did not answer; 0 after an answer
    BoardAnswer last;
};

// The first wait after a try the board did not answer; each next one doubles,
// up to the longest. A Retry-After longer than the wait is waited out, up to
// an hour.
constexpr int kFirstBackoffMs = 5000;
constexpr int kLongestBackoffMs = 5 * 60 * 1000;
constexpr int kLongestRetryAfterSeconds = 60 * 60;

extern ScoreSender scoreSender;

// The board address given on the command line (`--scores URL`), which
// outweighs the settings file's for this run; empty when none was.
extern std::string commandLineBoard;
// The board to send to: the first of the two addresses that is one (http://
// or https://, a host, no spaces or controls); each other that is given is
// said on stderr and left alone. Empty when neither is.
std::string chooseBoard(const std::string& commandLine, const std::string& settings);
// At start: sending to `board`, the outbox looked at at once. Without one, a
// page asks the address it was served from whether a board answers there,
// and sends to it when one does; elsewhere sending is off.
void startSender(ScoreSender& sender, const std::string& board);
// Once a frame: picks up the answer of the request on its way, or sends the
// oldest game of the outbox when none is and no wait holds it.
void stepSender(ScoreSender& sender);
// For the screens: queues the game to be sent under the player's name. The
// path of its outbox file, which the board's answer names, or empty when
// sending is off, the player has no name yet, or no place could take it.
std::string sendGame(const Replay& replay);
