#pragma once
// The schema of each store as numbered steps, built into the program from
// server/kwservices/migrations/. A store applies the steps it lacks, in order, when it opens.
#include <span>
#include <string>

namespace kwservices {

struct Migration {
    int version;       // 1, 2, ...: the schema version once this step is applied
    const char* name;  // the file's name without ".sql"
    const char* sql;
};

std::span<const Migration> sqliteMigrations();
std::span<const Migration> postgresMigrations();

// The steps a store at schema version `current` lacks. Throws std::runtime_error when the store
// is newer than the program (`store` names it in the message): an older program would
// misread it.
std::span<const Migration> pendingMigrations(std::span<const Migration> steps, int current, const std::string& store);

}  // namespace kwservices
