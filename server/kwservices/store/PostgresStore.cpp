/*
 * Keeps accounts, sessions, saved games and leaderboard scores in PostgreSQL. The constructor
 * brings the schema up to date before any connection enters the pool; after that each operation is
 * a function handed to withConnection, which leases a connection and may run the function a second
 * time if that connection breaks. Operations of one statement run without a transaction, while
 * save commits and score submissions use one and take row locks. Ranks are read in a single
 * snapshot through PostgresBoardReader, which shares cache_ with submitScore; the cache is changed
 * only after a score's transaction has committed.
 */
#include "kwservices/store/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <pqxx/pqxx>
#include <stdexcept>

#include "kwservices/store/BoardRanks.h"
#include "kwservices/store/CommitRule.h"
#include "kwservices/store/Migrations.h"
#include "kwservices/store/PostgresBoardReader.h"

namespace kwservices {

namespace {

// Any number that no other user of the database takes: nodes starting together migrate in turn.
constexpr std::int64_t kMigrationLock = 0x6b77736572766963;  // "kwservic"

struct Statement {
    const char* name;
    const char* sql;
};

// These are prepared on the same connections as the board reader's statements, so a name must be
// unique across both tables. Callers bind parameters and read columns by position, so a changed
// column list needs the matching change in saveOf, scoreRows or the method that runs it.
constexpr Statement kStatements[] = {
    {"create_account",
     "INSERT INTO accounts (name, password_hash) VALUES ($1, $2) ON CONFLICT DO NOTHING RETURNING id"},
    {"account_by_name", "SELECT id, name, password_hash FROM accounts WHERE name = $1"},
    {"add_session", "INSERT INTO sessions (token_hash, account_id, created_at) VALUES ($1, $2, $3)"},
    {"account_of_session",
     "SELECT a.id, a.name FROM sessions s JOIN accounts a ON a.id = s.account_id WHERE s.token_hash = $1"},
    {"remove_session", "DELETE FROM sessions WHERE token_hash = $1"},
    {"list_saves",
     "SELECT name, description, play_time_ms, version, modified_at FROM saves WHERE account_id = $1 "
     "ORDER BY modified_at DESC, name LIMIT $2"},
    {"load_save",
     "SELECT name, description, play_time_ms, version, modified_at, data FROM saves "
     "WHERE account_id = $1 AND name = $2"},
    // Commits of one account take turns on its row, on whichever node they run: the rule and the
    // limit see every commit that went before.
    {"lock_account", "SELECT 1 FROM accounts WHERE id = $1 FOR NO KEY UPDATE"},
    {"count_saves", "SELECT count(*) FROM saves WHERE account_id = $1"},
    {"write_save",
     "INSERT INTO saves (account_id, name, description, play_time_ms, version, modified_at, data) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (account_id, name) DO UPDATE SET "
     "description = excluded.description, play_time_ms = excluded.play_time_ms, version = excluded.version, "
     "modified_at = excluded.modified_at, data = excluded.data"},
    {"delete_save", "DELETE FROM saves WHERE account_id = $1 AND name = $2"},
    {"score_row", "SELECT score, reached_at FROM scores WHERE board = $1 AND account_id = $2 FOR UPDATE"},
    // Returns whether the row is new; nothing when another node's better score came first.
    {"write_score",
     "INSERT INTO scores (board, account_id, score, reached_at) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
     "WHERE excluded.score > scores.score RETURNING (xmax = 0)"},
    {"best_score", "SELECT score FROM scores WHERE board = $1 AND account_id = $2"},
    {"raise_board_version",
     "INSERT INTO board_versions (board, version) VALUES ($1, 1) "
     "ON CONFLICT (board) DO UPDATE SET version = board_versions.version + 1 RETURNING version"},
    {"top_scores",
     "SELECT s.score, s.account_id, a.name FROM scores s JOIN accounts a ON a.id = s.account_id "
     "WHERE s.board = $1 ORDER BY s.score DESC, s.reached_at, s.account_id LIMIT $2"},
};

// libpq's messages name the host and the user, not the password; this makes sure of it.
std::string withoutPassword(std::string message, const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    PQfreemem(error);
    // Without a parse the password cannot be located in the message, so the whole message is
    // withheld.
    if (!options) return "(the connection text does not parse)";
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        // The option array ends at a null keyword, and an option that was not given has a null
        // value. An empty password is skipped because an empty search text is found in every
        // message.
        if (std::string_view(o->keyword) != "password" || !o->val || !*o->val) continue;
        const std::string password = o->val;
        for (auto at = message.find(password); at != std::string::npos; at = message.find(password))
            message.replace(at, password.size(), "***");
    }
    PQconninfoFree(options);
    return message;
}

// Reads the column order that list_saves and load_save share. Only load_save selects the sixth
// column, so withData must be false for rows of list_saves.
SavedGame saveOf(const pqxx::row& row, bool withData) {
    SavedGame save{row[0].as<std::string>(),  row[1].as<std::string>(),  row[2].as<std::int64_t>(),
                   row[3].as<std::int64_t>(), row[4].as<std::int64_t>(), {}};
    if (withData) save.data = row[5].as<std::string>();
    return save;
}

// Rows of (score, account id, name), unranked.
std::vector<ScoreEntry> scoreRows(const pqxx::result& rows) {
    std::vector<ScoreEntry> entries;
    entries.reserve(rows.size());
    for (const pqxx::row& row : rows)
        entries.push_back({0, row[1].as<std::int64_t>(), row[2].as<std::string>(), row[0].as<std::int64_t>()});
    return entries;
}

// PostgreSQL rejects a negative LIMIT, so -3 becomes 0 and the query returns no rows instead of
// failing.
std::int64_t nonNegative(int value) { return std::max<std::int64_t>(0, value); }

}  // namespace

// The pool's opener captures this, so the store must stay at the same address for as long as the
// pool can open connections. A failure to connect or migrate leaves the constructor as an
// exception.
PostgresStore::PostgresStore(const std::string& conninfo) : conninfo_(conninfo), pool_([this] { return connect(); }) {
    std::unique_ptr<pqxx::connection> first = connect();
    migrate(*first);
    pool_.giveBack(std::move(first));
}

// Prepared statements belong to one connection, so each new one gets both tables before it can be
// leased. Every failure here is rethrown as a runtime_error with the connection text's password
// kept out of it.
std::unique_ptr<pqxx::connection> PostgresStore::connect() const {
    try {
        auto connection = std::make_unique<pqxx::connection>(conninfo_);
        for (const Statement& statement : kStatements) connection->prepare(statement.name, statement.sql);
        for (const auto& statement : PostgresBoardReader::statements())
            connection->prepare(statement.name, statement.sql);
        return connection;
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot reach the PostgreSQL store: " + withoutPassword(e.what(), conninfo_));
    }
}

// Runs every pending step and its schema_version row in one transaction, so a step that fails
// rolls back the earlier ones too. Steps must therefore be able to run inside a transaction and
// must not commit by themselves.
void PostgresStore::migrate(pqxx::connection& connection) {
    pqxx::work work(connection);
    // The lock lasts until the transaction ends. It comes before the table is created and the
    // version is read, so a node that waited here reads the version the previous node committed
    // and does not repeat its steps.
    work.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
    work.exec(
        "CREATE TABLE IF NOT EXISTS schema_version (version integer PRIMARY KEY, name text NOT NULL, "
        "applied_at bigint NOT NULL)");
    // A new table has no rows and max gives null, which counts as version 0: all steps are
    // pending.
    const int version = work.exec1("SELECT coalesce(max(version), 0) FROM schema_version")[0].as<int>();
    const std::span<const Migration> pending = pendingMigrations(postgresMigrations(), version, "the PostgreSQL store");
    for (const Migration& step : pending) {
        work.exec(step.sql);
        work.exec_params(
            "INSERT INTO schema_version (version, name, applied_at) "
            "VALUES ($1, $2, (extract(epoch FROM now()) * 1000)::bigint)",
            step.version, std::string(step.name));
    }
    work.commit();
    // At version 2 with steps 1 to 4, steps 3 and 4 are applied and this becomes 4; with nothing
    // pending it stays at the version read. It is set after the commit, so it never names a schema
    // that was rolled back.
    schemaVersion_ = pending.empty() ? version : pending.back().version;
}

// The work function may run twice, so it must start from scratch each time and keep no effects
// outside its transaction from a failed run. Exceptions other than the two caught here go straight
// to the caller, and the lease then returns the connection to the pool.
template <typename Work>
auto PostgresStore::withConnection(Work&& work) {
    // Pooled connections all break when the database restarts or fails over; the first use of
    // each then tries once more on a new one. Nothing was committed when a connection broke
    // outside a commit.
    for (int attempt = 1;; ++attempt) {
        // Acquired outside the try block: when a new connection cannot be opened, connect's error
        // reaches the caller at once, without a second attempt.
        Pool::Lease connection = pool_.acquire();
        try {
            return work(*connection);
        } catch (const pqxx::in_doubt_error&) {
            // The commit may or may not have taken effect, so the work is not repeated. A save
            // based on version 5 that did land as 6 would look stale on a second run and lose to
            // itself on equal play time.
            connection.discard();
            throw std::runtime_error("the PostgreSQL store went away during a commit");
        } catch (const pqxx::broken_connection&) {
            connection.discard();
            if (attempt == 2) throw std::runtime_error("the PostgreSQL store is unreachable");
        }
    }
}

// ON CONFLICT DO NOTHING returns no row when the account clashes with an existing one, so a taken
// name gives an empty result, not an exception. The database settles it in one statement, and two
// simultaneous requests cannot both succeed.
std::optional<Account> PostgresStore::createAccount(const std::string& name, const std::string& passwordHash) {
    return withConnection([&](pqxx::connection& db) -> std::optional<Account> {
        pqxx::nontransaction work(db);
        const pqxx::result created = work.exec_prepared("create_account", name, passwordHash);
        if (created.empty()) return std::nullopt;
        return Account{created[0][0].as<std::int64_t>(), name};
    });
}

std::optional<AccountSecret> PostgresStore::accountByName(const std::string& name) {
    return withConnection([&](pqxx::connection& db) -> std::optional<AccountSecret> {
        pqxx::nontransaction work(db);
        const pqxx::result rows = work.exec_prepared("account_by_name", name);
        if (rows.empty()) return std::nullopt;
        return AccountSecret{{rows[0][0].as<std::int64_t>(), rows[0][1].as<std::string>()},
                             rows[0][2].as<std::string>()};
    });
}

void PostgresStore::addSession(std::int64_t accountId, const std::string& tokenHash, std::int64_t now) {
    withConnection([&](pqxx::connection& db) {
        pqxx::nontransaction work(db);
        work.exec_prepared("add_session", tokenHash, accountId, now);
        // The value only gives withConnection something to return; it is ignored.
        return true;
    });
}

std::optional<Account> PostgresStore::accountOfSession(const std::string& tokenHash) {
    return withConnection([&](pqxx::connection& db) -> std::optional<Account> {
        pqxx::nontransaction work(db);
        const pqxx::result rows = work.exec_prepared("account_of_session", tokenHash);
        if (rows.empty()) return std::nullopt;
        return Account{rows[0][0].as<std::int64_t>(), rows[0][1].as<std::string>()};
    });
}

bool PostgresStore::removeSession(const std::string& tokenHash) {
    return withConnection([&](pqxx::connection& db) {
        pqxx::nontransaction work(db);
        return work.exec_prepared("remove_session", tokenHash).affected_rows() > 0;
    });
}

// Newest first, with names breaking ties. The data of each save is left empty, as the query does
// not select it.
std::vector<SavedGame> PostgresStore::listSaves(std::int64_t accountId, int limit) {
    return withConnection([&](pqxx::connection& db) {
        pqxx::nontransaction work(db);
        std::vector<SavedGame> saves;
        for (const pqxx::row& row : work.exec_prepared("list_saves", accountId, nonNegative(limit)))
            saves.push_back(saveOf(row, false));
        return saves;
    });
}

std::optional<SavedGame> PostgresStore::loadSave(std::int64_t accountId, const std::string& name) {
    return withConnection([&](pqxx::connection& db) -> std::optional<SavedGame> {
        pqxx::nontransaction work(db);
        const pqxx::result rows = work.exec_prepared("load_save", accountId, name);
        if (rows.empty()) return std::nullopt;
        return saveOf(rows[0], true);
    });
}

// Locks the account, reads the stored copy, checks the limit, applies resolveCommit and writes,
// all in one transaction. An empty result means the limit was reached. Returning without a commit
// rolls back and frees the lock, which suits the paths that write nothing.
std::optional<CommitResult> PostgresStore::commitSave(std::int64_t accountId, const SaveCommit& commit, int maxSaves) {
    return withConnection([&](pqxx::connection& db) -> std::optional<CommitResult> {
        pqxx::work work(db);
        // The lock must come before the reads below: two commits could otherwise both see the same
        // stored version, or both count one free place. No row means no such account, and that
        // error is not retried.
        if (work.exec_prepared("lock_account", accountId).empty())
            throw std::runtime_error("no account " + std::to_string(accountId));
        const pqxx::result rows = work.exec_prepared("load_save", accountId, commit.name);
        std::optional<SavedGame> stored;
        // The data is loaded as well, because a commit that loses gets the whole stored copy back.
        if (!rows.empty()) stored = saveOf(rows[0], true);
        // The limit applies to new names only: with maxSaves 10 and 10 saves stored, an eleventh
        // name is refused but an existing save can still be overwritten.
        if (!stored && work.exec_prepared("count_saves", accountId)[0][0].as<std::int64_t>() >= maxSaves)
            return std::nullopt;
        const std::optional<StoredVersion> base =
            stored ? std::optional<StoredVersion>({stored->version, stored->playTimeMs}) : std::nullopt;
        // With version 5 and play time 1000 stored, a commit on base 3 with play time 1200 is
        // written as version 6; with play time 1000 the stored copy stays at version 5.
        const CommitOutcome outcome = resolveCommit(base, commit);
        if (outcome.kept == CommitKept::Stored) return CommitResult{*stored, CommitKept::Stored};
        work.exec_prepared("write_save", accountId, commit.name, commit.description, commit.playTimeMs, outcome.version,
                           commit.nowUnixMs, commit.data);
        work.commit();
        return CommitResult{savedGameOf(commit, outcome.version), CommitKept::Incoming};
    });
}

bool PostgresStore::deleteSave(std::int64_t accountId, const std::string& name) {
    return withConnection([&](pqxx::connection& db) {
        pqxx::nontransaction work(db);
        return work.exec_prepared("delete_save", accountId, name).affected_rows() > 0;
    });
}

// Returns the account's best score on the board after the call, which is the submitted one only if
// it was higher. An equal score changes nothing, so the earlier reached time and its place among
// ties are kept.
std::int64_t PostgresStore::submitScore(const std::string& board, std::int64_t accountId, std::int64_t score,
                                        std::int64_t now) {
    return withConnection([&](pqxx::connection& db) {
        pqxx::work work(db);
        std::optional<BoardCache::Key> previous;
        // FOR UPDATE holds an existing row until the transaction ends, so previous stays accurate.
        // When there is no row there is nothing to lock, and another node can still insert one
        // before the write below.
        if (const pqxx::result stored = work.exec_prepared("score_row", board, accountId); !stored.empty()) {
            const auto best = stored[0][0].as<std::int64_t>();
            if (best >= score) return best;
            previous = BoardCache::keyOf(best, stored[0][1].as<std::int64_t>(), accountId);
        }
        const pqxx::result written = work.exec_prepared("write_score", board, accountId, score, now);
        // Another node made the row since it was read: its better score stands.
        if (written.empty()) return work.exec_prepared("best_score", board, accountId)[0][0].as<std::int64_t>();
        // The write replaced a row that was absent at the read above, so its old key is unknown.
        const bool unknownRowReplaced = !previous && !written[0][0].as<bool>();
        // Raised in the same transaction as the score, so a reader's snapshot holds both or
        // neither. The version row stays locked until the commit, which makes writers of one board
        // take turns and versions follow commit order.
        const auto version = work.exec_prepared("raise_board_version", board)[0][0].as<std::int64_t>();
        // The cache is touched only after this succeeds; if the commit throws, it keeps describing
        // the board as it was.
        work.commit();
        if (unknownRowReplaced)
            cache_.forget(board);
        else
            cache_.apply(board, version, previous, BoardCache::keyOf(score, now, accountId));
        return score;
    });
}

std::vector<ScoreEntry> PostgresStore::topScores(const std::string& board, int limit) {
    return withConnection([&](pqxx::connection& db) {
        pqxx::nontransaction work(db);
        std::vector<ScoreEntry> rows = scoreRows(work.exec_prepared("top_scores", board, nonNegative(limit)));
        // The rows start at the top of the board, so the first place is 0 and the first rank 1:
        // scores 90, 90, 70 are ranked 1, 1, 3.
        rankRows(rows, 0, 1);
        return rows;
    });
}

std::optional<ScoreEntry> PostgresStore::scoreOf(const std::string& board, std::int64_t accountId) {
    return withConnection([&](pqxx::connection& db) -> std::optional<ScoreEntry> {
        // One snapshot for the board's version, the rows and the counts, as other nodes write meanwhile.
        pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> work(db);
        PostgresBoardReader reader(work, board);
        // Must run inside this transaction and before the count, since it compares the cache's
        // version with the one this snapshot sees. If the cache is ahead, the count comes from the
        // database.
        reader.useCache(cache_);
        std::optional<BoardReader::Row> row = reader.row(accountId);
        if (!row) return std::nullopt;
        // Only strictly better scores count, so tied players share a rank: with 90, 80, 80 both
        // players at 80 are ranked 2.
        row->entry.rank = reader.countBetterThan(row->entry.score) + 1;
        return row->entry;
    });
}

// A count of 2 around the second 80 in 90, 80, 80, 70 gives all four rows, ranked 1, 2, 2, 4. A
// count of 0 or less gives only the account's own row, and an account without a score gives none.
// The rows and counts come from separate queries, so the shared snapshot is what keeps the ranks
// consistent with the rows.
std::vector<ScoreEntry> PostgresStore::scoresAround(const std::string& board, std::int64_t accountId, int count) {
    return withConnection([&](pqxx::connection& db) {
        pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> work(db);
        PostgresBoardReader reader(work, board);
        reader.useCache(cache_);
        return rowsAround(reader, accountId, nonNegative(count));
    });
}

}  // namespace kwservices
