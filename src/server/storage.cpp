#include "server/storage.h"

namespace sql {

const char* const kFind = "SELECT id, mode, name, score, frames, at, hidden, replay FROM scores WHERE id = $1";
const char* const kInsert =
    "INSERT INTO scores (id, mode, name, score, frames, at, hidden, replay) VALUES ($1, $2, $3, $4, $5, $6, 0, $7) "
    "ON CONFLICT (id) DO NOTHING";
// The boards are kept as games come and go, by the backends' triggers. A
// board is a mode over a period (all time, a week, a day), named by the
// period and the time it began (`since`); the period that holds a time `at`
// began at `at - (at + shift) % length` (the table `periods`). `bests` holds
// each name's best on each board, so a page is read straight down
// bests_ranked. `board_scores` holds how many names a board has at each
// score, so a rank is a sum over the scores from the game's up, the same few
// hundred rows on a board of a hundred names or a million, less the names of
// its score that are not ahead of it: for a game just sent, itself alone.
const char* const kBoard =
    "SELECT id, name, score, at FROM bests"
    " WHERE mode = $1 AND period = $2"
    " AND since = (SELECT $3 - ($3 + shift) % length FROM periods WHERE periods.period = $2)"
    " ORDER BY score DESC, at, id LIMIT $4 OFFSET $5";
const char* const kRank =
    "SELECT (SELECT COALESCE(SUM(names), 0) FROM board_scores"
    " WHERE mode = $1 AND period = $2"
    " AND since = (SELECT $3 - ($3 + shift) % length FROM periods WHERE periods.period = $2)"
    " AND score >= $4)"
    " - (SELECT COUNT(*) FROM bests"
    " WHERE mode = $1 AND period = $2"
    " AND since = (SELECT $3 - ($3 + shift) % length FROM periods WHERE periods.period = $2)"
    " AND score = $4 AND at >= $5 AND (at > $5 OR id >= $6))";
const char* const kHide = "UPDATE scores SET hidden = 1 WHERE id = $1";
const char* const kHideName = "INSERT INTO hidden_names (name) VALUES ($1) ON CONFLICT (name) DO NOTHING";

// All time is one period that began in 1970 and outlasts any time kept;
// weeks begin on Monday, and 1970-01-01 was a Thursday.
const char* const kBoardTables =
    "CREATE TABLE periods (period TEXT PRIMARY KEY, length BIGINT NOT NULL, shift BIGINT NOT NULL);"
    "INSERT INTO periods (period, length, shift) VALUES ('all', 9223372036854775807, 0),"
    " ('week', 604800000, 259200000), ('day', 86400000, 0);"
    "CREATE TABLE bests (name TEXT NOT NULL, mode TEXT NOT NULL, period TEXT NOT NULL, since BIGINT NOT NULL,"
    " score INTEGER NOT NULL, at BIGINT NOT NULL, id TEXT NOT NULL, PRIMARY KEY (name, mode, period, since));"
    "CREATE INDEX bests_ranked ON bests (mode, period, since, score DESC, at, id, name);"
    "CREATE TABLE board_scores (mode TEXT NOT NULL, period TEXT NOT NULL, since BIGINT NOT NULL,"
    " score INTEGER NOT NULL, names BIGINT NOT NULL, PRIMARY KEY (mode, period, since, score));";
const char* const kCountEntry =
    "INSERT INTO board_scores (mode, period, since, score, names) VALUES (NEW.mode, NEW.period, NEW.since,"
    " NEW.score, 1) ON CONFLICT (mode, period, since, score) DO UPDATE SET names = board_scores.names + 1";
const char* const kUncountEntry =
    "UPDATE board_scores SET names = names - 1"
    " WHERE mode = OLD.mode AND period = OLD.period AND since = OLD.since AND score = OLD.score";

// A name's best is its highest score, of equal ones the earliest game.
std::string offerGames(const std::string& which) {
    const std::string offered =
        "INSERT INTO bests (name, mode, period, since, score, at, id)"
        " SELECT offered.name, offered.mode, periods.period,"
        " offered.at - (offered.at + periods.shift) % periods.length, offered.score, offered.at, offered.id"
        " FROM scores AS offered CROSS JOIN periods WHERE ";
    const std::string visibleAndBetter =
        " AND offered.hidden = 0 AND offered.name NOT IN (SELECT name FROM hidden_names)"
        " ON CONFLICT (name, mode, period, since) DO UPDATE SET score = excluded.score, at = excluded.at,"
        " id = excluded.id WHERE excluded.score > bests.score OR (excluded.score = bests.score"
        " AND (excluded.at < bests.at OR (excluded.at = bests.at AND excluded.id < bests.id)))";
    return offered + which + visibleAndBetter;
}

}  // namespace sql

std::unique_ptr<Storage> openStorage(const std::string& where, int connections) {
    for (const char* scheme : {"postgresql://", "postgres://"}) {
        if (where.rfind(scheme, 0) == 0) return openPostgres(where, connections);
    }
    return openSqlite(where);
}
