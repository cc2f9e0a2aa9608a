// What lasts: every accepted game with its replay, the names hidden by the
// operator, and the boards kept from them. One seam, two backends: an SQLite
// file (the default) and PostgreSQL (for servers side by side). Every call is
// one transaction and has been committed when it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct StoredGame {
    std::string id;    // the SHA-256 of the replay file, hex
    std::string mode;  // "ring" or "block"
    std::string name;
    int score = 0;
    std::int64_t frames = 0;
    std::int64_t at = 0;  // when it was accepted: milliseconds since 1970, UTC
    bool hidden = false;
    std::vector<std::uint8_t> replay;  // the file
};

struct BoardEntry {
    std::string id;
    std::string name;
    int score = 0;
    std::int64_t at = 0;  // milliseconds since 1970, UTC
};

// The database did not answer, or refused to write (a full disk): the
// request is answered 503 and tried again later.
class StorageDown : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Storage {
public:
    virtual ~Storage() = default;
    // Whether the database answers now.
    virtual bool answers() = 0;
    // Keeps the game unless a game with its id is kept already; either way
    // the kept one. `added` tells which.
    virtual StoredGame add(const StoredGame& game, bool& added) = 0;
    virtual std::optional<StoredGame> find(const std::string& id) = 0;
    // Each name's best visible game of the mode in the `period` ("all",
    // "week" or "day") that holds `now` (milliseconds), higher scores first,
    // equal ones the earlier first.
    virtual std::vector<BoardEntry> board(const std::string& mode, const std::string& period, std::int64_t now,
                                          int limit, int offset) = 0;
    // The place `game` holds among those bests: one more than the names with
    // a visible game ahead of it.
    virtual int rank(const StoredGame& game, const std::string& period, std::int64_t now) = 0;
    // The operator's: a game or every game of a name left off the boards,
    // never deleted. False when there is no such game.
    virtual bool hide(const std::string& id) = 0;
    virtual void hideName(const std::string& name) = 0;
};

// `where` is an SQLite file, or a postgresql:// address; `connections` is
// how many calls PostgreSQL may answer at once. Throws StorageDown with the
// reason when an SQLite file cannot be opened; PostgreSQL is connected to on
// first use, and again whenever it has gone away.
std::unique_ptr<Storage> openStorage(const std::string& where, int connections);
std::unique_ptr<Storage> openSqlite(const std::string& path);
std::unique_ptr<Storage> openPostgres(const std::string& address, int connections);

// The statements both backends prepare, with parameters written $1, $2, ….
namespace sql {
extern const char* const kFind;
extern const char* const kInsert;
extern const char* const kBoard;
extern const char* const kRank;
extern const char* const kHide;
extern const char* const kHideName;
// The boards' tables, made where a database has none yet (it was made before
// the boards were kept): each backend then adds the triggers that keep them
// and offers them every game kept, in the same transaction.
extern const char* const kBoardTables;
// A row of bests counted in board_scores at its score, or no longer: the
// bodies of the triggers on bests, with their NEW and OLD.
extern const char* const kCountEntry;
extern const char* const kUncountEntry;
// Offers the games `which` picks (a condition on `offered`, a row of scores)
// to the boards of their mode and time: each takes a game that is visible
// and better than its name's entry there. The backends' triggers keep the
// boards with it, and a database that had none is given them by it.
std::string offerGames(const std::string& which);
}  // namespace sql
