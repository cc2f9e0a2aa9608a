// The backend for servers side by side: PostgreSQL through libpq, a pool of
// connections each with every statement prepared. A connection found broken
// (PostgreSQL restarted, or a standby took over) is opened again on its next
// use; while none can be opened, every call throws StorageDown.
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "server/storage.h"

namespace {

constexpr const char* kConnectSeconds = "3";
constexpr std::chrono::seconds kPoolWait{10};  // for a connection of the pool to come free

// Servers starting side by side take turns at creating the tables, in one
// transaction each: kSchema, then the boards where the database has none.
constexpr const char* kTakeTurns = "BEGIN; SELECT pg_advisory_xact_lock(7277);";
// Run each time a connection is opened, so every statement in it has to succeed on a database that
// has the tables already.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores (id TEXT PRIMARY KEY, mode TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, frames BIGINT NOT NULL, at BIGINT NOT NULL, hidden INTEGER NOT NULL DEFAULT 0,"
    " replay BYTEA NOT NULL);"
    "DROP INDEX IF EXISTS scores_by_board;"
    "DROP INDEX IF EXISTS scores_ranked;"
    "CREATE INDEX IF NOT EXISTS scores_by_name ON scores (mode, name, score DESC, at, id, hidden);"
    "CREATE TABLE IF NOT EXISTS hidden_names (name TEXT PRIMARY KEY);";
// to_regclass gives NULL for a missing table, where selecting from it would raise an error and
// spoil the transaction.
constexpr const char* kKeepsBoards = "SELECT to_regclass('bests') IS NOT NULL";

// A new game is offered to its boards. The boards a hidden game led for its
// name are emptied and offered the name's other games; a hidden name leaves
// every board. Every entry is counted at its score.
std::string boardTriggers() {
    // A new score in bests is counted as leaving and entering: when a name goes from 500 to 700,
    // board_scores loses one name at 500 and gains one at 700. Deletes made by hiding pass through
    // the same trigger, so the counts follow. These CREATE statements fail where the objects
    // exist, so they run only along with kBoardTables.
    return std::string("CREATE FUNCTION count_entry() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN") +
           " IF TG_OP <> 'INSERT' THEN " + sql::kUncountEntry + "; END IF; IF TG_OP <> 'DELETE' THEN " +
           sql::kCountEntry +
           "; END IF; RETURN NULL; END$$;"
           "CREATE TRIGGER bests_counted AFTER INSERT OR UPDATE OF score OR DELETE ON bests FOR EACH ROW"
           " EXECUTE FUNCTION count_entry();"
           "CREATE FUNCTION offer_added_game() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN " +
           sql::offerGames("offered.id = NEW.id") +
           "; RETURN NULL; END$$;"
           "CREATE TRIGGER scores_added AFTER INSERT ON scores FOR EACH ROW EXECUTE FUNCTION offer_added_game();"
           "CREATE FUNCTION offer_after_hiding() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN"
           " DELETE FROM bests WHERE name = NEW.name AND mode = NEW.mode AND id = NEW.id; " +
           sql::offerGames("offered.mode = NEW.mode AND offered.name = NEW.name") +
           "; RETURN NULL; END$$;"
           "CREATE TRIGGER scores_hidden AFTER UPDATE OF hidden ON scores FOR EACH ROW"
           " WHEN (OLD.hidden <> NEW.hidden) EXECUTE FUNCTION offer_after_hiding();"
           "CREATE FUNCTION leave_boards() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN"
           " DELETE FROM bests WHERE name = NEW.name; RETURN NULL; END$$;"
           "CREATE TRIGGER hidden_names_added AFTER INSERT ON hidden_names FOR EACH ROW"
           " EXECUTE FUNCTION leave_boards();";
}

// The order must match kStatementTexts, and kStatements stays last as the count. The number is
// also part of the name each statement is prepared under.
enum Statement { Find, Insert, Board, Rank, Hide, HideName, Ping, kStatements };
const char* const kStatementTexts[kStatements] = {sql::kFind, sql::kInsert,   sql::kBoard, sql::kRank,
                                                  sql::kHide, sql::kHideName, "SELECT 1"};

// One parameter: text, or bytes sent as they are.
struct Parameter {
    std::string text;
    // When set, the parameter is sent as binary and text is unused. The vector belongs to the
    // caller and must live until run returns.
    const std::vector<std::uint8_t>* bytes = nullptr;

    Parameter(std::string value) : text(std::move(value)) {}
    Parameter(const char* value) : text(value) {}
    Parameter(std::int64_t value) : text(std::to_string(value)) {}
    Parameter(int value) : text(std::to_string(value)) {}
    Parameter(const std::vector<std::uint8_t>& value) : bytes(&value) {}
};

// Owns one PGresult and clears it once. Moving leaves null behind, which PQclear ignores, so run
// can hand a result out of its loop.
class Result {
public:
    explicit Result(PGresult* taken) : result(taken) {}
    Result(Result&& other) noexcept : result(other.result) { other.result = nullptr; }
    ~Result() { PQclear(result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    PGresult* raw() const { return result; }

    int rows() const { return PQntuples(result); }
    std::string text(int row, int column) const { return PQgetvalue(result, row, column); }
    std::int64_t number(int row, int column) const { return std::stoll(PQgetvalue(result, row, column)); }
    // Results are asked for as text, so a BYTEA column arrives escaped. libpq allocates the
    // decoded copy, which has to go back through PQfreemem.
    std::vector<std::uint8_t> bytes(int row, int column) const {
        std::size_t size = 0;
        unsigned char* raw =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column)), &size);
        std::vector<std::uint8_t> out(raw, raw + size);
        PQfreemem(raw);
        return out;
    }
    int changes() const { return std::atoi(PQcmdTuples(result)); }

private:
    PGresult* result;
};

class PostgresStorage : public Storage {
public:
    // No connection is made here: the slots start as null, and run opens one when it first gets
    // it. connections has to be at least 1, or every call would wait out kPoolWait and throw.
    PostgresStorage(const std::string& where, int connections)
        : address(where), pool(static_cast<std::size_t>(connections), nullptr) {
        for (std::size_t i = 0; i < pool.size(); ++i) free.push_back(i);
    }

    ~PostgresStorage() override {
        for (PGconn* connection : pool) PQfinish(connection);
    }

    bool answers() override {
        try {
            // The ping takes a slot like any other call, so a pool that stays busy for kPoolWait
            // also counts as not answering.
            run(Ping, {});
            return true;
        } catch (const StorageDown&) {
            return false;
        }
    }

    StoredGame add(const StoredGame& game, bool& added) override {
        const Result inserted =
            run(Insert, {game.id, game.mode, game.name, game.score, game.frames, game.at, game.replay});
        added = inserted.changes() == 1;
        if (added) return game;
        std::optional<StoredGame> kept = find(game.id);
        if (!kept) throw StorageDown("PostgreSQL: a game neither added nor found");
        return *kept;
    }

    std::optional<StoredGame> find(const std::string& id) override {
        const Result found = run(Find, {id});
        if (found.rows() == 0) return std::nullopt;
        StoredGame game;
        game.id = found.text(0, 0);
        game.mode = found.text(0, 1);
        game.name = found.text(0, 2);
        game.score = static_cast<int>(found.number(0, 3));
        game.frames = found.number(0, 4);
        game.at = found.number(0, 5);
        game.hidden = found.number(0, 6) != 0;
        game.replay = found.bytes(0, 7);
        return game;
    }

    std::vector<BoardEntry> board(const std::string& mode, const std::string& period, std::int64_t now, int limit,
                                  int offset) override {
        const Result rows = run(Board, {mode, period, now, limit, offset});
        std::vector<BoardEntry> entries;
        for (int row = 0; row < rows.rows(); ++row) {
            entries.push_back(
                {rows.text(row, 0), rows.text(row, 1), static_cast<int>(rows.number(row, 2)), rows.number(row, 3)});
        }
        return entries;
    }

    int rank(const StoredGame& game, const std::string& period, std::int64_t now) override {
        const Result ahead = run(Rank, {game.mode, period, now, game.score, game.at, game.id});
        // The statement counts the names ahead. On a board with 900, 700 and this game's later
        // 700, three names have 700 or more, less the game itself, so 2 are ahead and the rank is
        // 3.
        return static_cast<int>(ahead.number(0, 0)) + 1;
    }

    // Hiding a game twice gives true both times, since the update counts the row even when hidden
    // was 1 already.
    bool hide(const std::string& id) override { return run(Hide, {id}).changes() == 1; }

    void hideName(const std::string& name) override { run(HideName, {name}); }

private:
    // A connection of the pool, held for one call.
    class Lease {
    public:
        explicit Lease(PostgresStorage& owner) : storage(owner) {
            std::unique_lock<std::mutex> held(storage.lock);
            if (!storage.returned.wait_for(held, kPoolWait, [this] { return !storage.free.empty(); })) {
                throw StorageDown("PostgreSQL: every connection is busy");
            }
            // The slot returned last is taken first, so under light load the same few connections
            // are used again and the others may never be opened.
            slot = storage.free.back();
            storage.free.pop_back();
        }
        ~Lease() {
            {
                std::lock_guard<std::mutex> held(storage.lock);
                storage.free.push_back(slot);
            }
            storage.returned.notify_one();
        }
        // A reference to the slot itself, so that run and open can replace a broken connection in
        // the pool. It needs no lock, as one Lease at a time holds a slot and the pool keeps its
        // size.
        PGconn*& connection() { return storage.pool[slot]; }

    private:
        PostgresStorage& storage;
        std::size_t slot;
    };

    bool open(PGconn*& connection, std::string& problem) {
        PQfinish(connection);
        // With the last argument of PQconnectdbParams at 1, the address is read as a whole
        // connection string. The two entries after it win over the same settings in the address.
        const char* keys[] = {"dbname", "connect_timeout", "client_encoding", nullptr};
        const char* values[] = {address.c_str(), kConnectSeconds, "UTF8", nullptr};
        connection = PQconnectdbParams(keys, values, 1);
        // The tables come before the statements, because PostgreSQL looks them up when it
        // prepares.
        bool ready = PQstatus(connection) == CONNECTION_OK && makeTables(connection);
        for (int i = 0; ready && i < kStatements; ++i) {
            const Result prepared(PQprepare(connection, statementName(i).c_str(), kStatementTexts[i], 0, nullptr));
            ready = PQresultStatus(prepared.raw()) == PGRES_COMMAND_OK;
        }
        if (!ready) {
            // The message belongs to the connection, so it is copied before PQfinish. Closing also
            // rolls back a transaction that makeTables left open, and lets go of its lock.
            problem = PQerrorMessage(connection);
            PQfinish(connection);
            connection = nullptr;
        }
        return ready;
    }

    static bool makeTables(PGconn* connection) {
        const auto execute = [connection](const std::string& text) {
            const Result done(PQexec(connection, text.c_str()));
            const ExecStatusType status = PQresultStatus(done.raw());
            // PQexec reports on the last command of a text that succeeds: kTakeTurns ends in a
            // SELECT and gives TUPLES_OK, the others COMMAND_OK.
            return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        };
        if (!execute(kTakeTurns)) return false;
        // Asked only once the turn is held, so a second server that waited sees the boards the
        // first one committed and does not make them again.
        const Result kept(PQexec(connection, kKeepsBoards));
        if (PQresultStatus(kept.raw()) != PGRES_TUPLES_OK || !execute(kSchema)) return false;
        // The order matters: offering the games already in scores fills bests, and the triggers
        // must be there by then to count each entry in board_scores. "t" is PostgreSQL's text for
        // true.
        if (kept.text(0, 0) != "t" &&
            !(execute(sql::kBoardTables) && execute(boardTriggers()) && execute(sql::offerGames("TRUE")))) {
            return false;
        }
        return execute("COMMIT");
    }

    static std::string statementName(int statement) { return "nemoris" + std::to_string(statement); }

    // Runs a prepared statement; a connection that has broken since its last
    // use is opened again and the statement run once more.
    Result run(Statement statement, const std::vector<Parameter>& parameters) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const Parameter& parameter : parameters) {
            values.push_back(parameter.bytes ? reinterpret_cast<const char*>(parameter.bytes->data())
                                             : parameter.text.c_str());
            lengths.push_back(parameter.bytes ? static_cast<int>(parameter.bytes->size()) : 0);
            formats.push_back(parameter.bytes ? 1 : 0);
        }
        Lease lease(*this);
        PGconn*& connection = lease.connection();
        std::string problem;
        // Running a statement twice leaves the same data as once: the inserts skip an id or name
        // already there, and hiding sets the same value. If the first insert was committed but its
        // answer lost, add reports the game as not added.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (connection == nullptr && !open(connection, problem)) break;
            Result result(PQexecPrepared(connection, statementName(statement).c_str(), static_cast<int>(values.size()),
                                         values.data(), lengths.data(), formats.data(), 0));
            const ExecStatusType status = PQresultStatus(result.raw());
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return result;
            problem = PQerrorMessage(connection);
            // The connection still works, so the statement itself was refused: it is not run
            // again, and the connection stays in the pool.
            if (PQstatus(connection) == CONNECTION_OK) break;
            PQfinish(connection);
            connection = nullptr;
        }
        throw StorageDown("PostgreSQL: " + problem.substr(0, problem.find('\n')));
    }

    const std::string address;
    std::mutex lock;
    std::condition_variable returned;
    std::vector<PGconn*> pool;  // null where a connection is not open
    std::vector<std::size_t> free;
};

}  // namespace

std::unique_ptr<Storage> openPostgres(const std::string& address, int connections) {
    return std::make_unique<PostgresStorage>(address, connections);
}
