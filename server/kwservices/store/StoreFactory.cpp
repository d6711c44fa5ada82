#include <stdexcept>
#include <string_view>

#include "kwservices/store/SqliteStore.h"
#include "kwservices/store/Store.h"

namespace kwservices {

std::unique_ptr<Store> openStore(const std::string& location) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (location.starts_with(kSqlite)) return std::make_unique<SqliteStore>(location.substr(kSqlite.size()));
    // The text may hold a password: it is not repeated.
    throw std::runtime_error("unknown store: it is sqlite:PATH (postgres:CONNINFO is not in this build yet)");
}

}  // namespace kwservices
