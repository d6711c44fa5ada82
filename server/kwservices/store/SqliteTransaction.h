#pragma once
// A transaction on a SQLite connection, rolled back unless committed. A write transaction takes
// the file's write lock at its start (BEGIN IMMEDIATE), so what it read stays true until it
// commits: two commits of one save cannot both decide on the same stored copy.
#include "kwservices/store/SqliteConnection.h"

namespace kwservices {

class SqliteTransaction {
public:
    enum class Kind { Read, Write };

    SqliteTransaction(SqliteConnection& connection, Kind kind);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace kwservices
