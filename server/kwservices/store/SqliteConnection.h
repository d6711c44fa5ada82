#pragma once
// One connection to the store's SQLite file, used by one thread at a time, with its prepared
// statements kept for reuse.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "kwservices/store/SqliteQuery.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kwservices {

class SqliteConnection {
public:
    // Opens (creating) the file in WAL mode; throws std::runtime_error when it cannot.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements that take no parameters (a migration).
    void execute(const char* sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;

    // A run of `sql`, prepared on first use and kept: `sql` must be a constant that lives as long
    // as the program (it is the cache's key), and reaches SQLite only with bound parameters.
    template <typename... Values>
    SqliteQuery query(const char* sql, const Values&... values) {
        SqliteQuery run(prepared(sql));
        (run.bind(values), ...);
        return run;
    }

private:
    sqlite3_stmt* prepared(const char* sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace kwservices
