#pragma once
// What a store reads of one leaderboard to place a player among their neighbours, each read an
// indexed range of the board's order (score best first, then the earlier reached, then the
// account), so that only the player's rank costs a count over the rows above.
#include <cstdint>
#include <optional>
#include <vector>

#include "kwservices/store/Store.h"

namespace kwservices {

class BoardReader {
public:
    struct Row {
        ScoreEntry entry;  // unranked
        std::int64_t reachedAt = 0;
    };
    enum class Side { Above, Below };

    virtual ~BoardReader() = default;

    virtual std::optional<Row> row(std::int64_t accountId) = 0;
    virtual std::int64_t countBetterThan(std::int64_t score) = 0;
    // Rows of the same score as `row` that come before it.
    virtual std::int64_t countTiedBefore(const Row& row) = 0;
    // Up to `limit` rows of the same score as `row` on one side of it, nearest first.
    virtual std::vector<Row> tied(const Row& row, Side side, std::int64_t limit) = 0;
    // Up to `limit` rows of a better (Above) or worse (Below) score than `score`, nearest first.
    virtual std::vector<Row> beyond(std::int64_t score, Side side, std::int64_t limit) = 0;
};

}  // namespace kwservices
