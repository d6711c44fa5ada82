/*
 * Ends a transaction once: by commit, or by the destructor's rollback when commit was not reached
 * or threw.
 */
#include "kwservices/store/SqliteTransaction.h"

#include <spdlog/spdlog.h>

namespace kwservices {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, Kind kind) : connection_(connection) {
    connection_.query(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN").run();
}

SqliteTransaction::~SqliteTransaction() {
    if (!open_) return;
    try {
        connection_.query("ROLLBACK").run();
    } catch (const std::exception& e) {  // SQLite may have rolled back already (a full disk)
        spdlog::debug("kwservices: rollback: {}", e.what());
    }
}

void SqliteTransaction::commit() {
    connection_.query("COMMIT").run();
    // Cleared only after COMMIT has succeeded; if it throws, open_ stays true and the destructor
    // still rolls back.
    open_ = false;
}

}  // namespace kwservices
