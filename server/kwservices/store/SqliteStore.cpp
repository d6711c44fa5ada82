/*
 * Keeps accounts, sessions, saves and scores in one SQLite file, each call on a connection leased
 * from the pool. Changes hold writer_ and run in a write transaction; a lookup of one statement
 * runs without an explicit transaction, and rank queries of several statements share a read
 * transaction. A score change also raises its board's version in the same transaction and then
 * passes the change to cache_, which the rank queries hand to their reader. The constructor
 * migrates the schema before any other method can run.
 */
#include "kwservices/store/SqliteStore.h"

#include <algorithm>

#include "kwservices/store/BoardRanks.h"
#include "kwservices/store/CommitRule.h"
#include "kwservices/store/Migrations.h"
#include "kwservices/store/SqliteBoardReader.h"
#include "kwservices/store/SqliteTransaction.h"

namespace kwservices {

namespace {

constexpr const char* kSchemaVersion = "SELECT coalesce(max(version), 0) FROM schema_version";
// strftime gives whole seconds, so applied_at is in milliseconds but ends in 000.
constexpr const char* kRecordMigration =
    "INSERT INTO schema_version (version, name, applied_at) VALUES (?, ?, CAST(strftime('%s', 'now') AS INTEGER) * "
    "1000)";

// A taken name makes no row and returns none, which is how createAccount learns of it without an
// error.
constexpr const char* kCreateAccount =
    "INSERT INTO accounts (name, password_hash) VALUES (?, ?) ON CONFLICT DO NOTHING RETURNING id";
constexpr const char* kAccountByName = "SELECT id, name, password_hash FROM accounts WHERE name = ?";

constexpr const char* kAddSession = "INSERT INTO sessions (token_hash, account_id, created_at) VALUES (?, ?, ?)";
constexpr const char* kAccountOfSession =
    "SELECT a.id, a.name FROM sessions s JOIN accounts a ON a.id = s.account_id WHERE s.token_hash = ?";
constexpr const char* kRemoveSession = "DELETE FROM sessions WHERE token_hash = ?";

// Leaves out the data column, so a listing does not read every save's contents. The name settles
// equal times and keeps the order stable.
constexpr const char* kListSaves =
    "SELECT name, description, play_time_ms, version, modified_at FROM saves WHERE account_id = ? "
    "ORDER BY modified_at DESC, name LIMIT ?";
constexpr const char* kLoadSave =
    "SELECT name, description, play_time_ms, version, modified_at, data FROM saves "
    "WHERE account_id = ? AND name = ?";
constexpr const char* kCountSaves = "SELECT count(*) FROM saves WHERE account_id = ?";
constexpr const char* kWriteSave =
    "INSERT INTO saves (account_id, name, description, play_time_ms, version, modified_at, data) "
    "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (account_id, name) DO UPDATE SET description = excluded.description, "
    "play_time_ms = excluded.play_time_ms, version = excluded.version, modified_at = excluded.modified_at, "
    "data = excluded.data";
constexpr const char* kDeleteSave = "DELETE FROM saves WHERE account_id = ? AND name = ?";

constexpr const char* kScoreRow = "SELECT score, reached_at FROM scores WHERE board = ? AND account_id = ?";
constexpr const char* kWriteScore =
    "INSERT INTO scores (board, account_id, score, reached_at) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at";
// The first change of a board inserts version 1, the next returns 2, and so on.
constexpr const char* kRaiseBoardVersion =
    "INSERT INTO board_versions (board, version) VALUES (?, 1) "
    "ON CONFLICT (board) DO UPDATE SET version = version + 1 RETURNING version";
constexpr const char* kTopScores =
    "SELECT s.score, s.account_id, a.name FROM scores s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.board = ? ORDER BY s.score DESC, s.reached_at, s.account_id LIMIT ?";

// Pass withData only for a row of kLoadSave: the other list of columns has no column 5.
SavedGame saveOf(const SqliteQuery& row, bool withData) {
    SavedGame save{row.text(0), row.text(1), row.integer(2), row.integer(3), row.integer(4), {}};
    if (withData) save.data = row.text(5);
    return save;
}

// Rows of (score, account id, name), unranked.
std::vector<ScoreEntry> scoreRows(SqliteQuery&& rows) {
    std::vector<ScoreEntry> entries;
    while (rows.next()) entries.push_back({0, rows.integer(1), rows.text(2), rows.integer(0)});
    return entries;
}

// SQLite takes a negative LIMIT as no limit at all, so -1 would return every row; here it becomes
// 0 and returns none.
std::int64_t nonNegative(int value) { return std::max<std::int64_t>(0, value); }

}  // namespace

SqliteStore::SqliteStore(const std::string& path)
    : path_(path), pool_([path] { return std::make_unique<SqliteConnection>(path); }) {
    // Several connections to ":memory:" or "" would each see a database of their own.
    if (path.empty() || path == ":memory:" || path.starts_with("file:"))
        throw std::runtime_error("the SQLite store needs the path of a file (sqlite:PATH)");
    const Pool::Lease connection = pool_.acquire();
    migrate(*connection);
}

void SqliteStore::migrate(SqliteConnection& connection) {
    // The write lock is taken before the version is read. When two processes start on one file,
    // the second waits, then sees the version the first one recorded and does not repeat its
    // steps.
    SqliteTransaction transaction(connection, SqliteTransaction::Kind::Write);
    connection.execute(
        "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "applied_at INTEGER NOT NULL)");
    // Stays 0 on a new file. The query ends with the block below, since a SELECT still open could
    // make a schema change fail as locked.
    std::int64_t version = 0;
    {
        SqliteQuery current = connection.query(kSchemaVersion);
        current.next();
        version = current.integer(0);
    }
    const std::span<const Migration> pending =
        pendingMigrations(sqliteMigrations(), static_cast<int>(version), "the SQLite store " + path_);
    // Each step and its record share the one transaction, so a failing step undoes the earlier
    // ones of this run too.
    for (const Migration& step : pending) {
        connection.execute(step.sql);
        connection.query(kRecordMigration, step.version, step.name).run();
    }
    transaction.commit();
    // Set only after the commit. With version 3 stored and steps 4 and 5 applied it becomes 5;
    // with nothing pending it stays 3.
    schemaVersion_ = pending.empty() ? static_cast<int>(version) : pending.back().version;
}

// The locals are destroyed in reverse: the transaction ends first, then the connection goes back
// to the pool, and only then may the next writer enter. An exception from `work` rolls back, but
// any normal return commits, even an empty optional. `work` must return a value, which is why
// addSession returns true.
template <typename Work>
auto SqliteStore::inWriteTransaction(Work&& work) {
    const std::lock_guard lock(writer_);
    const Pool::Lease connection = pool_.acquire();
    SqliteTransaction transaction(*connection, SqliteTransaction::Kind::Write);
    auto result = work(*connection);
    transaction.commit();
    return result;
}

// Takes no writer_ lock. The first SELECT fixes the snapshot that the later ones see, whatever is
// committed meanwhile.
template <typename Work>
auto SqliteStore::inReadTransaction(Work&& work) {
    const Pool::Lease connection = pool_.acquire();
    SqliteTransaction transaction(*connection, SqliteTransaction::Kind::Read);
    auto result = work(*connection);
    transaction.commit();
    return result;
}

std::optional<Account> SqliteStore::createAccount(const std::string& name, const std::string& passwordHash) {
    return inWriteTransaction([&](SqliteConnection& db) -> std::optional<Account> {
        // Local to the lambda on purpose: leaving it resets the INSERT, which may still have a
        // returned row out, and SQLite refuses to commit while a write statement is in progress.
        SqliteQuery created = db.query(kCreateAccount, name, passwordHash);
        if (!created.next()) return std::nullopt;
        return Account{created.integer(0), name};
    });
}

std::optional<AccountSecret> SqliteStore::accountByName(const std::string& name) {
    // Declared before the query, so that the statement is reset before another thread can lease
    // the connection.
    const Pool::Lease db = pool_.acquire();
    SqliteQuery row = db->query(kAccountByName, name);
    if (!row.next()) return std::nullopt;
    return AccountSecret{{row.integer(0), row.text(1)}, row.text(2)};
}

void SqliteStore::addSession(std::int64_t accountId, const std::string& tokenHash, std::int64_t now) {
    inWriteTransaction([&](SqliteConnection& db) {
        db.query(kAddSession, tokenHash, accountId, now).run();
        return true;
    });
}

std::optional<Account> SqliteStore::accountOfSession(const std::string& tokenHash) {
    const Pool::Lease db = pool_.acquire();
    SqliteQuery row = db->query(kAccountOfSession, tokenHash);
    if (!row.next()) return std::nullopt;
    return Account{row.integer(0), row.text(1)};
}

bool SqliteStore::removeSession(const std::string& tokenHash) {
    return inWriteTransaction([&](SqliteConnection& db) {
        db.query(kRemoveSession, tokenHash).run();
        return db.changes() > 0;
    });
}

std::vector<SavedGame> SqliteStore::listSaves(std::int64_t accountId, int limit) {
    const Pool::Lease db = pool_.acquire();
    SqliteQuery rows = db->query(kListSaves, accountId, nonNegative(limit));
    std::vector<SavedGame> saves;
    while (rows.next()) saves.push_back(saveOf(rows, false));
    return saves;
}

std::optional<SavedGame> SqliteStore::loadSave(std::int64_t accountId, const std::string& name) {
    const Pool::Lease db = pool_.acquire();
    SqliteQuery row = db->query(kLoadSave, accountId, name);
    if (!row.next()) return std::nullopt;
    return saveOf(row, true);
}

// Reads the stored copy, checks the limit, lets resolveCommit choose and writes, all under one
// write lock, so no other commit can slip in between. Empty means that the limit refused the save.
std::optional<CommitResult> SqliteStore::commitSave(std::int64_t accountId, const SaveCommit& commit, int maxSaves) {
    return inWriteTransaction([&](SqliteConnection& db) -> std::optional<CommitResult> {
        std::optional<SavedGame> stored;
        {
            SqliteQuery row = db.query(kLoadSave, accountId, commit.name);
            if (row.next()) stored = saveOf(row, true);
        }
        // Only a new name counts against the limit: with maxSaves 10 and 10 saves stored, an
        // eleventh name is refused while any of the ten can still be overwritten.
        if (!stored) {
            SqliteQuery count = db.query(kCountSaves, accountId);
            count.next();
            if (count.integer(0) >= maxSaves) return std::nullopt;
        }
        const std::optional<StoredVersion> base =
            stored ? std::optional<StoredVersion>({stored->version, stored->playTimeMs}) : std::nullopt;
        const CommitOutcome outcome = resolveCommit(base, commit);
        // Nothing is written; the caller gets the stored copy, data included, which is why it was
        // loaded whole.
        if (outcome.kept == CommitKept::Stored) return CommitResult{*stored, CommitKept::Stored};
        db.query(kWriteSave, accountId, commit.name, commit.description, commit.playTimeMs, outcome.version,
                 commit.nowUnixMs, commit.data)
            .run();
        return CommitResult{savedGameOf(commit, outcome.version), CommitKept::Incoming};
    });
}

bool SqliteStore::deleteSave(std::int64_t accountId, const std::string& name) {
    return inWriteTransaction([&](SqliteConnection& db) {
        db.query(kDeleteSave, accountId, name).run();
        return db.changes() > 0;
    });
}

std::int64_t SqliteStore::submitScore(const std::string& board, std::int64_t accountId, std::int64_t score,
                                      std::int64_t now) {
    // Not inWriteTransaction: the cache follows the board only once the change is committed, and
    // before the next writer's change.
    const std::lock_guard lock(writer_);
    const Pool::Lease db = pool_.acquire();
    SqliteTransaction transaction(*db, SqliteTransaction::Kind::Write);
    std::optional<BoardCache::Key> previous;
    {
        SqliteQuery stored = db->query(kScoreRow, board, accountId);
        if (stored.next()) {
            // Only a better score is written. With 500 stored, 400 and 500 both return 500 and
            // keep the old time, version and cache; 600 replaces score and time. Returning here
            // rolls back a transaction that has only read.
            if (stored.integer(0) >= score) return stored.integer(0);
            previous = BoardCache::keyOf(stored.integer(0), stored.integer(1), accountId);
        }
    }
    db->query(kWriteScore, board, accountId, score, now).run();
    // Raised in the score's own transaction, so the two are committed or undone together. The
    // block resets the statement before the commit, which would fail with it still in progress.
    std::int64_t version = 0;
    {
        SqliteQuery raised = db->query(kRaiseBoardVersion, board);
        raised.next();
        version = raised.integer(0);
    }
    transaction.commit();
    // Still under writer_, so this process applies its changes to a board in the order of their
    // versions. `previous` is empty for an account's first score.
    cache_.apply(board, version, previous, BoardCache::keyOf(score, now, accountId));
    return score;
}

std::vector<ScoreEntry> SqliteStore::topScores(const std::string& board, int limit) {
    const Pool::Lease db = pool_.acquire();
    std::vector<ScoreEntry> rows = scoreRows(db->query(kTopScores, board, nonNegative(limit)));
    rankRows(rows, 0, 1);
    return rows;
}

std::optional<ScoreEntry> SqliteStore::scoreOf(const std::string& board, std::int64_t accountId) {
    // One snapshot for the row and the count: a score committed between the two could otherwise
    // give a rank that never matched the board.
    return inReadTransaction([&](SqliteConnection& db) -> std::optional<ScoreEntry> {
        SqliteBoardReader reader(db, board);
        reader.useCache(cache_);
        std::optional<BoardReader::Row> row = reader.row(accountId);
        if (!row) return std::nullopt;
        // Equal scores share a rank: 90, 80, 80, 70 rank 1, 2, 2, 4.
        row->entry.rank = reader.countBetterThan(row->entry.score) + 1;
        return row->entry;
    });
}

std::vector<ScoreEntry> SqliteStore::scoresAround(const std::string& board, std::int64_t accountId, int count) {
    return inReadTransaction([&](SqliteConnection& db) {
        SqliteBoardReader reader(db, board);
        reader.useCache(cache_);
        return rowsAround(reader, accountId, nonNegative(count));
    });
}

}  // namespace kwservices
