/*
 * Turns a location string into a store: the prefix picks the SQLite or PostgreSQL implementation,
 * and the rest goes to its constructor.
 */
#include <stdexcept>
#include <string_view>

#include "kwservices/store/PostgresStore.h"
#include "kwservices/store/SqliteStore.h"
#include "kwservices/store/Store.h"

namespace kwservices {

std::unique_ptr<Store> openStore(const std::string& location) {
    constexpr std::string_view kSqlite = "sqlite:";
    constexpr std::string_view kPostgres = "postgres:";
    // The prefix must match exactly, case included: "sqlite:a.db" hands on "a.db".
    if (location.starts_with(kSqlite)) return std::make_unique<SqliteStore>(location.substr(kSqlite.size()));
    if (location.starts_with(kPostgres)) return std::make_unique<PostgresStore>(location.substr(kPostgres.size()));
    // The text may hold a password: it is not repeated.
    throw std::runtime_error("unknown store: it is sqlite:PATH or postgres:CONNINFO");
}

}  // namespace kwservices
