// The embedded backend: one SQLite file in WAL mode, synced at every commit,
// one connection shared under a lock.
#include <sqlite3.h>

#include <mutex>

#include "server/storage.h"

namespace {

// A statement that meets another process's lock retries for up to 5000 ms before it fails as
// StorageDown.
constexpr int kBusyMilliseconds = 5000;  // waiting for another process (the operator's commands)

// WAL stays set in the file, but synchronous belongs to the connection, so both are set at every
// opening. Under NORMAL a power cut could undo the latest commits.
constexpr const char* kSettings = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";

// Run at every opening, so each statement must bear repeating. The index puts a name's games in a
// mode best first: 300 at time 40, 300 at time 50, then 210. It carries every column but frames
// and replay, so a search for the best need not touch the blobs.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores (id TEXT PRIMARY KEY, mode TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, frames INTEGER NOT NULL, at INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0,"
    " replay BLOB NOT NULL);"
    "DROP INDEX IF EXISTS scores_by_board;"
    "DROP INDEX IF EXISTS scores_ranked;"
    "CREATE INDEX IF NOT EXISTS scores_by_name ON scores (mode, name, score DESC, at, id, hidden);"
    "CREATE TABLE IF NOT EXISTS hidden_names (name TEXT PRIMARY KEY);";

// A new game is offered to its boards. The boards a hidden game led for its
// name are emptied and offered the name's other games; a hidden name leaves
// every board. Every entry is counted at its score.
std::string boardTriggers() {
    // Without IF NOT EXISTS these can run only once per database. A score that rises from 210 to
    // 300 is uncounted before it is counted again. The deletes in the last two triggers fire
    // bests_removed, so the counts follow without statements of their own.
    return std::string("CREATE TRIGGER bests_added AFTER INSERT ON bests BEGIN ") + sql::kCountEntry +
           "; END;"
           "CREATE TRIGGER bests_bettered AFTER UPDATE OF score ON bests BEGIN " +
           sql::kUncountEntry + "; " + sql::kCountEntry +
           "; END;"
           "CREATE TRIGGER bests_removed AFTER DELETE ON bests BEGIN " +
           sql::kUncountEntry +
           "; END;"
           "CREATE TRIGGER scores_added AFTER INSERT ON scores BEGIN " +
           sql::offerGames("offered.id = NEW.id") +
           "; END;"
           "CREATE TRIGGER scores_hidden AFTER UPDATE OF hidden ON scores WHEN OLD.hidden <> NEW.hidden BEGIN"
           " DELETE FROM bests WHERE name = NEW.name AND mode = NEW.mode AND id = NEW.id; " +
           sql::offerGames("offered.mode = NEW.mode AND offered.name = NEW.name") +
           "; END;"
           "CREATE TRIGGER hidden_names_added AFTER INSERT ON hidden_names BEGIN"
           " DELETE FROM bests WHERE name = NEW.name; END;";
}

// SQLite numbers its parameters ?1, ?2, … where PostgreSQL writes $1, $2, ….
std::string sqliteParameters(std::string text) {
    // Only the sign changes: $2 becomes ?2. SQLite would read $2 as a name and number it by first
    // appearance, so values could land in the wrong places. Every dollar sign is replaced, so the
    // SQL can hold none in a literal.
    for (char& c : text) {
        if (c == '$') c = '?';
    }
    return text;
}

// A prepared statement run once: bound, stepped, and reset for the next use
// however the run ends.
class Run {
public:
    Run(sqlite3* connection, sqlite3_stmt* prepared) : database(connection), statement(prepared) {}
    ~Run() {
        // A statement left on a row keeps its read transaction open and holds back WAL
        // checkpoints. Reset keeps the bindings, so the copied values are freed separately.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    Run& text(int place, const std::string& value) {
        // Places count from 1, columns from 0. SQLITE_TRANSIENT makes SQLite copy the bytes, so
        // the value need not outlive this call.
        check(sqlite3_bind_text(statement, place, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Run& number(int place, std::int64_t value) {
        check(sqlite3_bind_int64(statement, place, value));
        return *this;
    }
    Run& blob(int place, const std::vector<std::uint8_t>& value) {
        check(sqlite3_bind_blob(statement, place, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row to read.
    bool step() {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        // SQLITE_DONE is not SQLITE_OK, so check would throw on a normal end.
        if (result != SQLITE_DONE) check(result);
        return false;
    }
    std::string textAt(int column) const {
        // The text is asked for before its length, since the call may convert the value and change
        // the byte count. NULL reads as an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return bytes == nullptr ? std::string()
                                : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    std::int64_t numberAt(int column) const { return sqlite3_column_int64(statement, column); }
    std::vector<std::uint8_t> blobAt(int column) const {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
        return std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
    // Counts the rows the latest statement changed itself, without those its triggers changed. The
    // count belongs to the connection, so it must be read before the lock goes.
    int changes() const { return sqlite3_changes(database); }

private:
    void check(int result) const {
        if (result != SQLITE_OK) throw StorageDown(std::string("SQLite: ") + sqlite3_errmsg(database));
    }

    sqlite3* database;
    sqlite3_stmt* statement;
};

class SqliteStorage : public Storage {
public:
    explicit SqliteStorage(const std::string& path) {
        try {
            open(path);
        } catch (const StorageDown&) {
            // No destructor runs for a constructor that throws. Closing also rolls back a
            // transaction that open left unfinished.
            release();
            throw;
        }
    }

    ~SqliteStorage() override { release(); }

    bool answers() override {
        std::lock_guard<std::mutex> held(lock);
        try {
            return Run(database, pingStatement).step();
        } catch (const StorageDown&) {
            return false;
        }
    }

    StoredGame add(const StoredGame& game, bool& added) override {
        std::lock_guard<std::mutex> held(lock);
        Run insert(database, insertStatement);
        insert.text(1, game.id).text(2, game.mode).text(3, game.name).number(4, game.score);
        insert.number(5, game.frames).number(6, game.at).blob(7, game.replay).step();
        added = insert.changes() == 1;
        if (added) return game;
        // No row added is taken to mean the id is stored already, and the stored game is returned.
        // The mutex is held and not recursive, so find cannot be called here.
        return *findLocked(game.id);
    }

    std::optional<StoredGame> find(const std::string& id) override {
        std::lock_guard<std::mutex> held(lock);
        return findLocked(id);
    }

    std::vector<BoardEntry> board(const std::string& mode, const std::string& period, std::int64_t now, int limit,
                                  int offset) override {
        std::lock_guard<std::mutex> held(lock);
        Run query(database, boardStatement);
        query.text(1, mode).text(2, period).number(3, now).number(4, limit).number(5, offset);
        std::vector<BoardEntry> entries;
        while (query.step()) {
            entries.push_back(
                {query.textAt(0), query.textAt(1), static_cast<int>(query.numberAt(2)), query.numberAt(3)});
        }
        return entries;
    }

    int rank(const StoredGame& game, const std::string& period, std::int64_t now) override {
        std::lock_guard<std::mutex> held(lock);
        Run query(database, rankStatement);
        query.text(1, game.mode).text(2, period).number(3, now).number(4, game.score).number(5, game.at);
        query.text(6, game.id);
        query.step();
        // The query's number starts at 0, so 0 gives rank 1.
        return static_cast<int>(query.numberAt(0)) + 1;
    }

    bool hide(const std::string& id) override {
        std::lock_guard<std::mutex> held(lock);
        Run update(database, hideStatement);
        update.text(1, id).step();
        return update.changes() == 1;
    }

    void hideName(const std::string& name) override {
        std::lock_guard<std::mutex> held(lock);
        Run(database, hideNameStatement).text(1, name).step();
    }

private:
    void open(const std::string& path) {
        const int opened = sqlite3_open_v2(path.c_str(), &database,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        // The wait is set before the first statement, since even the switch to WAL can meet a
        // lock. A failed open may still leave a handle, which has the message and must be closed.
        if (opened != SQLITE_OK || sqlite3_busy_timeout(database, kBusyMilliseconds) != SQLITE_OK) {
            throw StorageDown("SQLite: " + path + ": " +
                              (database == nullptr ? "out of memory" : sqlite3_errmsg(database)));
        }
        // SQLite cannot switch to WAL inside a transaction, so this comes before BEGIN.
        execute(path, kSettings);
        // A database made before the boards were kept gets them whole or not
        // at all, while the operator's commands wait.
        execute(path, "BEGIN IMMEDIATE");
        // Looked up under the write lock: of two processes opening an old database at once, the
        // second waits and then finds the boards made.
        const bool boardsKept = keepsBoards(path);
        execute(path, kSchema);
        if (!boardsKept) {
            execute(path, sql::kBoardTables);
            execute(path, boardTriggers());
            // TRUE offers every stored game. The triggers must stand by now, as bests_added counts
            // the entries this makes.
            execute(path, sql::offerGames("TRUE"));
        }
        execute(path, "COMMIT");
        // SQLite resolves table names while preparing, so the schema has to exist first.
        for (auto [statement, text] : {std::pair{&findStatement, sql::kFind},
                                       {&insertStatement, sql::kInsert},
                                       {&boardStatement, sql::kBoard},
                                       {&rankStatement, sql::kRank},
                                       {&hideStatement, sql::kHide},
                                       {&hideNameStatement, sql::kHideName},
                                       {&pingStatement, "SELECT 1"}}) {
            if (sqlite3_prepare_v3(database, sqliteParameters(text).c_str(), -1, SQLITE_PREPARE_PERSISTENT, statement,
                                   nullptr) != SQLITE_OK) {
                throw StorageDown(std::string("SQLite: ") + sqlite3_errmsg(database));
            }
        }
    }

    void execute(const std::string& path, const std::string& text) {
        if (sqlite3_exec(database, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw StorageDown("SQLite: " + path + ": " + sqlite3_errmsg(database));
        }
    }

    // Whether the database keeps the boards already, or was made before they were.
    bool keepsBoards(const std::string& path) {
        bool kept = false;
        const auto found = [](void* flag, int, char**, char**) {
            *static_cast<bool*>(flag) = true;
            return 0;
        };
        if (sqlite3_exec(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'bests'", found, &kept,
                         nullptr) != SQLITE_OK) {
            throw StorageDown("SQLite: " + path + ": " + sqlite3_errmsg(database));
        }
        return kept;
    }

    void release() {
        // sqlite3_close refuses while a statement is left, so they go first. Finalizing null does
        // nothing, which lets a half-finished opening be released too.
        for (sqlite3_stmt* statement : {findStatement, insertStatement, boardStatement, rankStatement, hideStatement,
                                        hideNameStatement, pingStatement}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(database);
        database = nullptr;
    }

    // The caller holds the lock. Columns are read by position, so they must keep the order of
    // kFind's list.
    std::optional<StoredGame> findLocked(const std::string& id) {
        Run query(database, findStatement);
        query.text(1, id);
        if (!query.step()) return std::nullopt;
        StoredGame game;
        game.id = query.textAt(0);
        game.mode = query.textAt(1);
        game.name = query.textAt(2);
        game.score = static_cast<int>(query.numberAt(3));
        game.frames = query.numberAt(4);
        game.at = query.numberAt(5);
        game.hidden = query.numberAt(6) != 0;
        game.replay = query.blobAt(7);
        return game;
    }

    // Bindings, the current row and the change count are shared state, so a method holds this from
    // its first bind to its last read. SQLITE_OPEN_FULLMUTEX guards single calls, not such a run
    // of them. Taken before the Run is made, it is released after the statement is reset.
    std::mutex lock;
    sqlite3* database = nullptr;
    sqlite3_stmt* findStatement = nullptr;
    sqlite3_stmt* insertStatement = nullptr;
    sqlite3_stmt* boardStatement = nullptr;
    sqlite3_stmt* rankStatement = nullptr;
    sqlite3_stmt* hideStatement = nullptr;
    sqlite3_stmt* hideNameStatement = nullptr;
    sqlite3_stmt* pingStatement = nullptr;
};

}  // namespace

std::unique_ptr<Storage> openSqlite(const std::string& path) { return std::make_unique<SqliteStorage>(path); }
