#include "kwservices/store/SqliteStore.h"

#include <algorithm>
#include <chrono>

#include "kwservices/store/BoardRanks.h"
#include "kwservices/store/CommitRule.h"
#include "kwservices/store/Migrations.h"
#include "kwservices/store/SqliteTransaction.h"

namespace kwservices {

namespace {

constexpr const char* kSchemaVersion = "SELECT coalesce(max(version), 0) FROM schema_version";
constexpr const char* kRecordMigration = "INSERT INTO schema_version (version, name, applied_at) VALUES (?, ?, ?)";

constexpr const char* kCreateAccount =
    "INSERT INTO accounts (name, password_hash) VALUES (?, ?) ON CONFLICT DO NOTHING RETURNING id";
constexpr const char* kAccountByName = "SELECT id, name, password_hash FROM accounts WHERE name = ?";

constexpr const char* kAddSession = "INSERT INTO sessions (token_hash, account_id, created_at) VALUES (?, ?, ?)";
constexpr const char* kAccountOfSession =
    "SELECT a.id, a.name FROM sessions s JOIN accounts a ON a.id = s.account_id WHERE s.token_hash = ?";
constexpr const char* kRemoveSession = "DELETE FROM sessions WHERE token_hash = ?";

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

constexpr const char* kSubmitScore =
    "INSERT INTO scores (board, account_id, score, reached_at) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
    "WHERE excluded.score > scores.score";
constexpr const char* kBestScore = "SELECT score FROM scores WHERE board = ? AND account_id = ?";
constexpr const char* kTopScores =
    "SELECT s.score, s.account_id, a.name FROM scores s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.board = ? ORDER BY s.score DESC, s.reached_at, s.account_id LIMIT ?";
constexpr const char* kBetterCount = "SELECT count(*) FROM scores WHERE board = ? AND score > ?";
constexpr const char* kScoreOf =
    "SELECT s.score, a.name, (SELECT count(*) FROM scores b WHERE b.board = s.board AND b.score > s.score) "
    "FROM scores s JOIN accounts a ON a.id = s.account_id WHERE s.board = ? AND s.account_id = ?";
// The row's 0-based place in the board's order: the better scores and the equal ones reached first.
constexpr const char* kPlaceOf =
    "SELECT (SELECT count(*) FROM scores b WHERE b.board = s.board AND b.score > s.score) + "
    "(SELECT count(*) FROM scores b WHERE b.board = s.board AND b.score = s.score "
    "AND (b.reached_at, b.account_id) < (s.reached_at, s.account_id)) "
    "FROM scores s WHERE s.board = ? AND s.account_id = ?";
// The names are looked up only for the rows kept, not for those the offset skips.
constexpr const char* kScoreWindow =
    "SELECT w.score, w.account_id, a.name FROM (SELECT score, reached_at, account_id FROM scores WHERE board = ? "
    "ORDER BY score DESC, reached_at, account_id LIMIT ? OFFSET ?) w JOIN accounts a ON a.id = w.account_id "
    "ORDER BY w.score DESC, w.reached_at, w.account_id";

std::int64_t nowUnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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
    SqliteTransaction transaction(connection, SqliteTransaction::Kind::Write);
    connection.execute(
        "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "applied_at INTEGER NOT NULL)");
    std::int64_t version = 0;
    {
        SqliteQuery current = connection.query(kSchemaVersion);
        current.next();
        version = current.integer(0);
    }
    const std::span<const Migration> pending =
        pendingMigrations(sqliteMigrations(), static_cast<int>(version), "the SQLite store " + path_);
    for (const Migration& step : pending) {
        connection.execute(step.sql);
        connection.query(kRecordMigration, step.version, step.name, nowUnixMs()).run();
    }
    transaction.commit();
    schemaVersion_ = pending.empty() ? static_cast<int>(version) : pending.back().version;
}

template <typename Work>
auto SqliteStore::inWriteTransaction(Work&& work) {
    const std::lock_guard lock(writer_);
    const Pool::Lease connection = pool_.acquire();
    SqliteTransaction transaction(*connection, SqliteTransaction::Kind::Write);
    auto result = work(*connection);
    transaction.commit();
    return result;
}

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
        SqliteQuery created = db.query(kCreateAccount, name, passwordHash);
        if (!created.next()) return std::nullopt;
        return Account{created.integer(0), name};
    });
}

std::optional<AccountSecret> SqliteStore::accountByName(const std::string& name) {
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

std::optional<CommitResult> SqliteStore::commitSave(std::int64_t accountId, const SaveCommit& commit, int maxSaves) {
    return inWriteTransaction([&](SqliteConnection& db) -> std::optional<CommitResult> {
        std::optional<SavedGame> stored;
        {
            SqliteQuery row = db.query(kLoadSave, accountId, commit.name);
            if (row.next()) stored = saveOf(row, true);
        }
        if (!stored) {
            SqliteQuery count = db.query(kCountSaves, accountId);
            count.next();
            if (count.integer(0) >= maxSaves) return std::nullopt;
        }
        const std::optional<StoredVersion> base =
            stored ? std::optional<StoredVersion>({stored->version, stored->playTimeMs}) : std::nullopt;
        const CommitOutcome outcome = resolveCommit(base, commit);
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
    return inWriteTransaction([&](SqliteConnection& db) {
        db.query(kSubmitScore, board, accountId, score, now).run();
        SqliteQuery best = db.query(kBestScore, board, accountId);
        best.next();
        return best.integer(0);
    });
}

std::vector<ScoreEntry> SqliteStore::topScores(const std::string& board, int limit) {
    const Pool::Lease db = pool_.acquire();
    std::vector<ScoreEntry> rows = scoreRows(db->query(kTopScores, board, nonNegative(limit)));
    rankRows(rows, 0, 1);
    return rows;
}

std::optional<ScoreEntry> SqliteStore::scoreOf(const std::string& board, std::int64_t accountId) {
    const Pool::Lease db = pool_.acquire();
    SqliteQuery row = db->query(kScoreOf, board, accountId);
    if (!row.next()) return std::nullopt;
    return ScoreEntry{row.integer(2) + 1, accountId, row.text(1), row.integer(0)};
}

std::vector<ScoreEntry> SqliteStore::scoresAround(const std::string& board, std::int64_t accountId, int count) {
    return inReadTransaction([&](SqliteConnection& db) {
        std::int64_t place = 0;
        {
            SqliteQuery row = db.query(kPlaceOf, board, accountId);
            if (!row.next()) return std::vector<ScoreEntry>();
            place = row.integer(0);
        }
        const std::int64_t side = nonNegative(count);
        const std::int64_t first = std::max<std::int64_t>(0, place - side);
        std::vector<ScoreEntry> rows = scoreRows(db.query(kScoreWindow, board, place - first + 1 + side, first));
        std::int64_t firstRank = 1;
        if (first > 0 && !rows.empty()) {
            SqliteQuery better = db.query(kBetterCount, board, rows.front().score);
            better.next();
            firstRank = better.integer(0) + 1;
        }
        rankRows(rows, first, firstRank);
        return rows;
    });
}

}  // namespace kwservices
