/*
 * Moves queued games from the outbox to a board over HTTP, advancing one step per frame. A step
 * first settles the page's health check, then either takes the running request's answer or, once
 * the wait is over, starts the next request. The answer decides whether the game is removed or the
 * sender backs off. Until startSender has supplied an address, or the health check has, steps send
 * nothing and sendGame queues nothing.
 */
#include "app/score_sender.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/board_json.h"
#include "app/settings.h"
#include "platform/kit.h"
#include "saves/outbox.h"

ScoreSender scoreSender = {"", -1, -1, "", "", false, 0, 0, 0, {}};
std::string commandLineBoard;

namespace {

// Longer than any board's address; a longer one is a mistake.
constexpr std::size_t kLongestAddress = 512;

bool isBoardAddress(const std::string& address) {
    if (address.size() > kLongestAddress) return false;
    std::size_t host = 0;
    for (const char* scheme : {"http://", "https://"}) {
        if (address.compare(0, std::char_traits<char>::length(scheme), scheme) == 0) {
            host = std::char_traits<char>::length(scheme);
        }
    }
    if (host == 0 || host == address.size() || address[host] == '/') return false;
    // The game adds the path and the query itself.
    return std::none_of(address.begin(), address.end(), [](char c) {
        unsigned char byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f || c == '?' || c == '#';
    });
}

// Waits before the next try: twice the last wait, from the first up to the
// longest, or what the board asked for when that is longer.
void backOff(ScoreSender& sender, int retryAfterSeconds) {
    // Successive waits are 5, 10, 20, 40, 80, 160 and then 300 seconds, as 320 is capped.
    sender.backoffMs = sender.backoffMs == 0 ? kFirstBackoffMs : std::min(sender.backoffMs * 2, kLongestBackoffMs);
    // With a backoff of 5 s, a request for 120 s gives 120 s, while -1 becomes -1000 ms and loses
    // to the backoff. Capping the seconds before multiplying keeps the product within int.
    sender.waitMs = std::max(sender.backoffMs, std::min(retryAfterSeconds, kLongestRetryAfterSeconds) * 1000);
    sender.waitFrom = kit::milliseconds();
}

void hearAnswer(ScoreSender& sender, const kit::HttpAnswer& answer) {
    const bool accepted = answer.status == 200 || answer.status == 201;
    // Refused for good: the same file would be refused again.
    const bool refused = answer.status == 400 || answer.status == 413 || answer.status == 422;
    if (!accepted && !refused) {
        backOff(sender, answer.retryAfterSeconds);
        return;
    }
    // Removal comes before the result is stored, so `last` changes only once the game has left the
    // outbox.
    if (!removeQueuedGame({sender.sending, sender.name})) {
        // Sent again later, the board knows it: better than sent every frame.
        backOff(sender, -1);
        return;
    }
    BoardAnswer heard{sender.sending, accepted, "", 0, 0, 0, ""};
    if (accepted) {
        heard.mode = jsonText(answer.body, "mode");
        heard.score = jsonNumber(answer.body, "score");
        heard.rank = jsonNumber(answer.body, "rank");
        heard.dayRank = jsonNumber(answer.body, "dayRank");
    } else {
        heard.reason = jsonText(answer.body, "error");
        if (heard.reason.empty()) heard.reason = "HTTP " + std::to_string(answer.status);
    }
    sender.last = heard;
    // lookAgain is still set, so with no wait left the next step goes on to the next game.
    sender.backoffMs = 0;
    sender.waitMs = 0;
}

// Sends the oldest game of the outbox, if there is one.
void sendOldest(ScoreSender& sender) {
    QueuedGame game;
    if (!oldestQueuedGame(game)) {
        // Spares a look at the outbox every frame until sendGame queues something.
        sender.lookAgain = false;
        return;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kLargestReplayBytes) + 1);
    const int size = kit::readPlayerFile(game.path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    if (size < 0) {
        backOff(sender, -1);
        return;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // hearAnswer needs both path and name to remove this game.
    sender.sending = game.path;
    sender.name = game.name;
    sender.request = kit::startRequest(
        {"POST", sender.board + "/v1/scores?name=" + game.name, std::move(bytes), "application/octet-stream"});
}

}  // namespace

std::string chooseBoard(const std::string& commandLine, const std::string& settings) {
    for (const std::string& address : {commandLine, settings}) {
        if (isBoardAddress(address)) return address;
        if (!address.empty()) {
            std::fprintf(stderr, "nemoris: %s is no http:// or https:// address of a board; it is left alone\n",
                         address.c_str());
        }
    }
    return "";
}

void startSender(ScoreSender& sender, const std::string& board) {
    // lookAgain starts true so that games left from an earlier run are sent too.
    sender = ScoreSender{board, -1, -1, "", "", true, 0, 0, 0, {}};
    while (!sender.board.empty() && sender.board.back() == '/') sender.board.pop_back();
    const std::string page = kit::pageAddress();
    if (sender.board.empty() && !page.empty()) {
        sender.healthRequest = kit::startRequest({"GET", page + "/v1/health", {}, ""});
    }
}

void stepSender(ScoreSender& sender) {
    kit::HttpAnswer health;
    if (sender.healthRequest >= 0 && kit::takeAnswer(sender.healthRequest, health)) {
        sender.healthRequest = -1;
        // Any other status leaves the address empty, and sending stays off.
        if (health.status == 200) sender.board = kit::pageAddress();
    }
    if (sender.board.empty()) return;
    if (sender.request >= 0) {
        kit::HttpAnswer answer;
        if (!kit::takeAnswer(sender.request, answer)) return;
        sender.request = -1;
        hearAnswer(sender, answer);
        return;
    }
    // With waitFrom 10000 and waitMs 5000, a step at 14999 returns and one at 15000 sends. A
    // waitMs of 0 never holds.
    if (!sender.lookAgain || kit::milliseconds() - sender.waitFrom < sender.waitMs) return;
    sendOldest(sender);
}

std::string sendGame(const Replay& replay) {
    if (scoreSender.board.empty()) return "";
    std::string path = queueGame(replay, currentSettings().name);
    if (!path.empty()) scoreSender.lookAgain = true;
    return path;
}
