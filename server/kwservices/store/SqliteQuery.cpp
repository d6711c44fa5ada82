/*
 * Drives one run of a statement it borrows and never finalizes: bind fills the parameters from 1
 * upwards, next steps, and the column readers count from 0. They are meaningful only after next()
 * has returned true.
 */
#include "kwservices/store/SqliteQuery.h"

#include <sqlite3.h>

#include <stdexcept>

namespace kwservices {

namespace {

[[noreturn]] void fail(sqlite3_stmt* statement) {
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(statement)));
}

}  // namespace

SqliteQuery::~SqliteQuery() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    // A reset alone keeps the bindings, and with them the copies of bound texts such as a save's
    // data.
    sqlite3_clear_bindings(statement_);
}

SqliteQuery::SqliteQuery(SqliteQuery&& other) noexcept
    : statement_(other.statement_), nextParameter_(other.nextParameter_) {
    // The moved-from query must not reset the statement, which by then belongs to the new one.
    other.statement_ = nullptr;
}

SqliteQuery& SqliteQuery::bind(std::int64_t value) {
    if (sqlite3_bind_int64(statement_, nextParameter_++, value) != SQLITE_OK) fail(statement_);
    return *this;
}

SqliteQuery& SqliteQuery::bind(std::string_view text) {
    // SQLITE_TRANSIENT copies: the text may be a temporary of the caller's.
    if (sqlite3_bind_text64(statement_, nextParameter_++, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        fail(statement_);
    return *this;
}

bool SqliteQuery::next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(statement_);
}

void SqliteQuery::run() {
    while (next()) {}
}

std::int64_t SqliteQuery::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteQuery::text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The length is asked for after the conversion to text, so it counts UTF-8 bytes, and bytes
    // after an embedded zero are kept. NULL reads as an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

}  // namespace kwservices
