/*
 * Serves the HTTP side of the scores: it takes in replays, lists boards, sends replays back and
 * tells whether the database answers. addRoutes ties each path to a handler, and those that read
 * or write scores run inside guarded, which turns a thrown StorageDown into a 503. A game sent in
 * passes the address limit, the size, the name, a lookup by its hash and the replay check, in that
 * order, before it is stored. The handlers share the Storage and SubmissionLimit given to
 * addRoutes, which the caller owns.
 */
#include "server/routes.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include <nlohmann/json.hpp>

#include "boards/names.h"
#include "server/replay_check.h"
#include "server/sha256.h"

namespace {

using json = nlohmann::ordered_json;

constexpr int kDefaultLimit = 10;
// The error texts in showBoard spell out this limit and kLargestOffset as digits, so a change here
// has to be made there too.
constexpr int kLargestLimit = 100;
constexpr int kLargestOffset = 1000000;

std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The milliseconds are cut off, not rounded: 1999 gives 1970-01-01T00:00:01Z. gmtime_r fills a
// local struct, so requests on several threads do not share a buffer.
std::string isoTime(std::int64_t at) {
    const std::time_t seconds = static_cast<std::time_t>(at / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void answerJson(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void answerError(httplib::Response& response, int status, const std::string& reason) {
    answerJson(response, status, json{{"error", reason}});
}

// A whole number in [least, most], or the fallback when the parameter is absent.
bool numberParameter(const httplib::Request& request, const char* key, int least, int most, int fallback, int& value) {
    if (!request.has_param(key)) {
        value = fallback;
        return true;
    }
    const std::string text = request.get_param_value(key);
    // An empty value is refused, not replaced by the fallback, and so are signs and spaces. Nine
    // digits at most keep std::stoi in range: 999999999 fits an int, while a longer number could
    // make it throw.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return value >= least && value <= most;
}

// Runs a handler; a database that does not answer makes it a 503, and a line
// in the log.
template <typename Handler>
httplib::Server::Handler guarded(Handler handler) {
    return [handler](const httplib::Request& request, httplib::Response& response) {
        try {
            handler(request, response);
        } catch (const StorageDown& down) {
            std::fprintf(stderr, "nemoris-scores: %s %s: %s\n", request.method.c_str(), request.path.c_str(),
                         down.what());
            answerError(response, 503, "the scores cannot be reached; try again later");
        }
    };
}

void answerAccepted(httplib::Response& response, int status, Storage& storage, const StoredGame& game) {
    // Both ranks use one clock reading, and the day is the one that holds now, not game.at: a game
    // sent again a day later gets its place against today's bests.
    const std::int64_t now = nowMilliseconds();
    answerJson(response, status,
               json{{"id", game.id},
                    {"mode", game.mode},
                    {"score", game.score},
                    {"rank", storage.rank(game, "all", now)},
                    {"dayRank", storage.rank(game, "day", now)}});
}

// Takes what follows the last comma, trimmed of spaces: "a, b, c" gives "c". The entries before it
// may have been sent by the client, so they do not count. Without the header, or with only spaces
// in that last place, the address of the connection is used.
std::string playerAddress(const httplib::Request& request, bool forwardedFor) {
    const std::string forwarded = forwardedFor ? request.get_header_value("X-Forwarded-For") : "";
    if (forwarded.empty()) return request.remote_addr;
    const std::size_t comma = forwarded.rfind(',');
    const std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    const std::size_t start = last.find_first_not_of(' ');
    return start == std::string::npos ? request.remote_addr
                                      : last.substr(start, last.find_last_not_of(' ') - start + 1);
}

void submit(const httplib::Request& request, httplib::Response& response, Storage& storage,
            SubmissionLimit& submissions, bool forwardedFor) {
    const int wait = submissions.take(playerAddress(request, forwardedFor), SubmissionLimit::Clock::now());
    if (wait > 0) {
        response.set_header("Retry-After", std::to_string(wait));
        answerError(response, 429, "too many games from one address; try again in " + std::to_string(wait) + " s");
        return;
    }
    if (request.body.size() > kLargestReplayBody) {
        answerError(response, 413, "the body is larger than " + std::to_string(kLargestReplayBody) + " bytes");
        return;
    }
    std::string name;
    const std::string badName =
        request.has_param("name") ? checkName(request.get_param_value("name"), name) : "the name is missing";
    if (!badName.empty()) {
        answerError(response, 400, badName);
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(request.body.data());
    // The id is the hash of the exact body, so the same file sent again is found here and skips
    // the replay check. It is answered 200 with the game as first kept; the name in the new
    // request must pass checkName but is not stored.
    const std::string id = sha256Hex(bytes, request.body.size());
    if (const std::optional<StoredGame> kept = storage.find(id)) {
        answerAccepted(response, 200, storage, *kept);
        return;
    }
    const CheckedGame checked = checkGame(bytes, request.body.size());
    if (!checked.ok) {
        json refusal{{"error", checked.reason}};
        if (checked.otherVersion) refusal["versions"] = json::array({acceptedVersion()});
        answerJson(response, 422, refusal);
        return;
    }
    StoredGame game;
    game.id = id;
    game.mode = checked.mode;
    game.name = name;
    game.score = checked.score;
    game.frames = checked.frames;
    game.at = nowMilliseconds();
    game.replay.assign(bytes, bytes + request.body.size());
    bool added = false;
    // Two requests with the same file can both miss the lookup above. One of them is then added,
    // and the other gets that kept game with added false, hence 200 instead of 201.
    const StoredGame kept = storage.add(game, added);
    answerAccepted(response, added ? 201 : 200, storage, kept);
}

void showBoard(const httplib::Request& request, httplib::Response& response, Storage& storage) {
    const std::string mode = request.matches[1];
    const std::string period = request.has_param("period") ? request.get_param_value("period") : "all";
    if (period != "all" && period != "day" && period != "week") {
        answerError(response, 400, "period is all, day or week");
        return;
    }
    // Left unset here: numberParameter writes the value wherever it returns true, and a false
    // return ends the request.
    int limit;
    int offset;
    if (!numberParameter(request, "limit", 1, kLargestLimit, kDefaultLimit, limit)) {
        answerError(response, 400, "limit is a number from 1 to 100");
        return;
    }
    if (!numberParameter(request, "offset", 0, kLargestOffset, 0, offset)) {
        answerError(response, 400, "offset is a number from 0 to 1000000");
        return;
    }
    json entries = json::array();
    // Counting goes on from the skipped entries: with offset 20 the first entry shown has rank 21.
    // Equal scores get different ranks, in the order the board gives them.
    int rank = offset;
    for (const BoardEntry& entry : storage.board(mode, period, nowMilliseconds(), limit, offset)) {
        entries.push_back({{"rank", ++rank},
                           {"name", entry.name},
                           {"score", entry.score},
                           {"id", entry.id},
                           {"at", isoTime(entry.at)}});
    }
    answerJson(response, 200, json{{"entries", entries}});
}

void sendReplay(const httplib::Request& request, httplib::Response& response, Storage& storage) {
    const std::optional<StoredGame> game = storage.find(request.matches[1]);
    if (!game || game->hidden) {
        answerError(response, 404, "no such replay");
        return;
    }
    const std::string fileName =
        "nemoris-" + game->mode + "-" + std::to_string(game->score) + "-" + game->id.substr(0, 12) + ".nrp";
    response.set_header("Content-Disposition", "attachment; filename=\"" + fileName + "\"");
    response.set_content(std::string(game->replay.begin(), game->replay.end()), "application/octet-stream");
}

}  // namespace

// storage and submissions are captured by reference and must outlive the server's use of the
// routes. forwardedFor is a parameter that ends with this call, so the lambda copies it.
void addRoutes(httplib::Server& http, Storage& storage, SubmissionLimit& submissions, bool forwardedFor) {
    http.Post("/v1/scores", guarded([&, forwardedFor](const httplib::Request& request, httplib::Response& response) {
                  submit(request, response, storage, submissions, forwardedFor);
              }));
    // This pattern is the only check on the mode: showBoard takes what it matched as it is, and
    // another mode is answered 404.
    http.Get("/v1/boards/(ring|block)", guarded([&](const httplib::Request& request, httplib::Response& response) {
                 showBoard(request, response, storage);
             }));
    http.Get("/v1/replays/([0-9a-f]{64})", guarded([&](const httplib::Request& request, httplib::Response& response) {
                 sendReplay(request, response, storage);
             }));
    http.Get("/v1/health", [&](const httplib::Request&, httplib::Response& response) {
        if (storage.answers()) {
            answerJson(response, 200, json{{"ok", true}});
        } else {
            answerJson(response, 503, json{{"ok", false}, {"error", "the database does not answer"}});
        }
    });
    // Errors that no route answered (an unknown path, a wrong method) in JSON too.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
            // The library also calls this for error statuses set by the handlers above, so a body
            // already written is left alone.
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            answerError(response, response.status,
                        response.status == 404 ? "no such path" : "the request cannot be answered");
            return httplib::Server::HandlerResponse::Handled;
        }));
}
