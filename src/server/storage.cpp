#include "server/storage.h"

namespace sql {

const char* const kFind = "SELECT id, mode, name, score, frames, at, hidden, replay FROM scores WHERE id = $1";
const char* const kInsert =
    "INSERT INTO scores (id, mode, name, score, frames, at, hidden, replay) VALUES ($1, $2, $3, $4, $5, $6, 0, $7) "
    "ON CONFLICT (id) DO NOTHING";
// A name's best: its highest score, the earliest of equal ones.
const char* const kBoard =
    "SELECT id, name, score, at FROM ("
    " SELECT id, name, score, at, ROW_NUMBER() OVER (PARTITION BY name ORDER BY score DESC, at, id) AS nth"
    " FROM scores WHERE mode = $1 AND at >= $2 AND hidden = 0 AND name NOT IN (SELECT name FROM hidden_names)"
    ") AS best WHERE nth = 1 ORDER BY score DESC, at, id LIMIT $3 OFFSET $4";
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
