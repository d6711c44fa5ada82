#include "kwservices/store/SqliteConnection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace kwservices {

namespace {

// Long enough to ride over another process's write to the same file, short enough that a
// request does not hang when the file is locked for good.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    // Each connection serves one thread at a time: SQLite's own mutexes would only cost.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the SQLite store " + path + ": " + reason);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        // NORMAL loses no committed data in WAL mode short of a power cut, and saves an fsync
        // per commit.
        execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    } catch (const std::exception& e) {
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the SQLite store " + path + ": " + e.what());
    }
}

SqliteConnection::~SqliteConnection() {
    for (const auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteConnection::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    const std::string reason = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + reason);
}

std::int64_t SqliteConnection::changes() const { return sqlite3_changes64(db_); }

sqlite3_stmt* SqliteConnection::prepared(const char* sql) {
    if (const auto found = statements_.find(sql); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    statements_.emplace(sql, statement);
    return statement;
}

}  // namespace kwservices
