#pragma once
// What a store reads of one leaderboard to rank a player and place them among their neighbours.
// The rows are indexed ranges of the board's order (score best first, then the earlier reached,
// then the account). The counts come from a BoardCache when it holds the board as this reader's
// transaction sees it, and from the database otherwise.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kwservices/store/BoardCache.h"
#include "kwservices/store/Store.h"

namespace kwservices {

class BoardReader {
public:
    struct Row {
        ScoreEntry entry;  // unranked
        std::int64_t reachedAt = 0;
    };
    enum class Side { Above, Below };

    explicit BoardReader(std::string board) : board_(std::move(board)) {}
    virtual ~BoardReader() = default;
    BoardReader(const BoardReader&) = delete;
    BoardReader& operator=(const BoardReader&) = delete;

    // Counts from `cache` from now on, the board read into it first when it holds an older copy.
    void useCache(BoardCache& cache);

    std::int64_t countBetterThan(std::int64_t score);
    // Rows of the same score as `row` that come before it.
    std::int64_t countTiedBefore(const Row& row);

    virtual std::optional<Row> row(std::int64_t accountId) = 0;
    // Up to `limit` rows of the same score as `row` on one side of it, nearest first.
    virtual std::vector<Row> tied(const Row& row, Side side, std::int64_t limit) = 0;
    // Up to `limit` rows of a better (Above) or worse (Below) score than `score`, nearest first.
    virtual std::vector<Row> beyond(std::int64_t score, Side side, std::int64_t limit) = 0;

protected:
    const std::string& board() const { return board_; }

    virtual std::int64_t countBetterInDatabase(std::int64_t score) = 0;
    virtual std::int64_t countTiedBeforeInDatabase(const Row& row) = 0;
    // The board's version; none before its first score.
    virtual std::optional<std::int64_t> versionInDatabase() = 0;
    virtual std::vector<BoardCache::Key> keysInDatabase() = 0;

private:
    std::optional<std::int64_t> countBeforeInCache(const BoardCache::Key& key) const;

    std::string board_;
    const BoardCache* cache_ = nullptr;
    std::int64_t version_ = 0;
};

}  // namespace kwservices
