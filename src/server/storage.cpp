#include "server/storage.h"

namespace sql {

const char* const kFind = "SELECT id, mode, name, score, frames, at, hidden, replay FROM scores WHERE id = $1";
const char* const kInsert =
    "INSERT INTO scores (id, mode, name, score, frames, at, hidden, replay) VALUES ($1, $2, $3, $4, $5, $6, 0, $7) "
    "ON CONFLICT (id) DO NOTHING";
// A name's best: its highest score, the earliest of equal ones, so no game
// of its name ahead of it. Read down scores_ranked and looked up in
// scores_by_name, a page of the board costs its own rows, not the board's.
const char* const kBoard =
    "SELECT id, name, score, at FROM scores AS best"
    " WHERE mode = $1 AND at >= $2 AND hidden = 0 AND name NOT IN (SELECT name FROM hidden_names)"
    " AND NOT EXISTS (SELECT 1 FROM scores AS ahead WHERE ahead.mode = best.mode AND ahead.name = best.name"
    " AND ahead.at >= $2 AND ahead.hidden = 0 AND (ahead.score > best.score OR (ahead.score = best.score"
    " AND (ahead.at < best.at OR (ahead.at = best.at AND ahead.id < best.id)))))"
    " ORDER BY score DESC, at, id LIMIT $3 OFFSET $4";
const char* const kRank =
    "SELECT COUNT(DISTINCT name) FROM scores"
    " WHERE mode = $1 AND at >= $2 AND hidden = 0 AND name NOT IN (SELECT name FROM hidden_names)"
    " AND (score > $3 OR (score = $3 AND (at < $4 OR (at = $4 AND id < $5))))";
const char* const kHide = "UPDATE scores SET hidden = 1 WHERE id = $1";
const char* const kHideName = "INSERT INTO hidden_names (name) VALUES ($1) ON CONFLICT (name) DO NOTHING";

}  // namespace sql

std::unique_ptr<Storage> openStorage(const std::string& where, int connections) {
    for (const char* scheme : {"postgresql://", "postgres://"}) {
        if (where.rfind(scheme, 0) == 0) return openPostgres(where, connections);
    }
    return openSqlite(where);
}
