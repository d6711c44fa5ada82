#pragma once
// One run of a prepared SQLite statement: parameters bound in order, rows read one by one. The
// statement is reset when the run ends, so that it holds no read lock and can be run again.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace kwservices {

class SqliteQuery {
public:
    explicit SqliteQuery(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqliteQuery();
    SqliteQuery(SqliteQuery&& other) noexcept;
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;
    SqliteQuery& operator=(SqliteQuery&&) = delete;

    // Bind the next parameter.
    SqliteQuery& bind(std::int64_t value);
    SqliteQuery& bind(std::string_view text);

    // Steps to the next row; false when there is none. Throws std::runtime_error on an error.
    bool next();
    // Runs a statement that returns no rows.
    void run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_;
    int nextParameter_ = 1;
};

}  // namespace kwservices
