#pragma once
// A leaderboard read through a PostgreSQL transaction of the caller's, with the statements that
// PostgresStore prepared on its connections (PostgresBoardReader::kStatements).
#include <span>
#include <string>

#include <pqxx/transaction_base>

#include "kwservices/store/BoardReader.h"

namespace kwservices {

class PostgresBoardReader : public BoardReader {
public:
    struct Statement {
        const char* name;
        const char* sql;
    };
    static std::span<const Statement> statements();

    PostgresBoardReader(pqxx::transaction_base& work, const std::string& board) : BoardReader(board), work_(work) {}

    std::optional<Row> row(std::int64_t accountId) override;
    std::vector<Row> tied(const Row& row, Side side, std::int64_t limit) override;
    std::vector<Row> beyond(std::int64_t score, Side side, std::int64_t limit) override;

private:
    std::int64_t countBetterInDatabase(std::int64_t score) override;
    std::int64_t countTiedBeforeInDatabase(const Row& row) override;
    std::optional<std::int64_t> versionInDatabase() override;
    std::vector<BoardCache::Key> keysInDatabase() override;

    pqxx::transaction_base& work_;
};

}  // namespace kwservices
