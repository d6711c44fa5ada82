#pragma once
// A leaderboard read through a SQLite connection, inside the caller's transaction.
#include <string>

#include "kwservices/store/BoardReader.h"
#include "kwservices/store/SqliteConnection.h"

namespace kwservices {

class SqliteBoardReader : public BoardReader {
public:
    SqliteBoardReader(SqliteConnection& db, const std::string& board) : db_(db), board_(board) {}

    std::optional<Row> row(std::int64_t accountId) override;
    std::int64_t countBetterThan(std::int64_t score) override;
    std::int64_t countTiedBefore(const Row& row) override;
    std::vector<Row> tied(const Row& row, Side side, std::int64_t limit) override;
    std::vector<Row> beyond(std::int64_t score, Side side, std::int64_t limit) override;

private:
    SqliteConnection& db_;
    const std::string& board_;
};

}  // namespace kwservices
