/*
 * Supplies BoardReader with its SQLite access; the private overrides are reached only through the
 * base class.
 */
#pragma once
// A leaderboard read through a SQLite connection, inside the caller's transaction.
#include <string>

#include "kwservices/store/BoardReader.h"
#include "kwservices/store/SqliteConnection.h"

namespace kwservices {

class SqliteBoardReader : public BoardReader {
public:
    SqliteBoardReader(SqliteConnection& db, const std::string& board) : BoardReader(board), db_(db) {}

    std::optional<Row> row(std::int64_t accountId) override;
    std::vector<Row> tied(const Row& row, Side side, std::int64_t limit) override;
    std::vector<Row> beyond(std::int64_t score, Side side, std::int64_t limit) override;

private:
    std::int64_t countBetterInDatabase(std::int64_t score) override;
    std::int64_t countTiedBeforeInDatabase(const Row& row) override;
    std::optional<std::int64_t> versionInDatabase() override;
    std::vector<BoardCache::Key> keysInDatabase() override;

    // Borrowed: the connection must outlive the reader. Separate reads agree with each other only
    // while the caller's transaction stays open on it.
    SqliteConnection& db_;
};

}  // namespace kwservices
