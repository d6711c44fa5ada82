#include "kwservices/store/BoardRanks.h"

namespace kwservices {

namespace {

using Side = BoardReader::Side;

// The rows next to `row` on one side, nearest first: its ties, then the other scores.
std::vector<BoardReader::Row> nearest(BoardReader& board, const BoardReader::Row& row, Side side, std::int64_t count) {
    std::vector<BoardReader::Row> rows = board.tied(row, side, count);
    const auto more = count - static_cast<std::int64_t>(rows.size());
    if (more > 0) {
        std::vector<BoardReader::Row> beyond = board.beyond(row.entry.score, side, more);
        rows.insert(rows.end(), beyond.begin(), beyond.end());
    }
    return rows;
}

}  // namespace

void rankRows(std::vector<ScoreEntry>& rows, std::int64_t firstPlace, std::int64_t firstRank) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0)
            rows[i].rank = firstRank;
        else if (rows[i].score == rows[i - 1].score)
            rows[i].rank = rows[i - 1].rank;
        else  // every row above is strictly better
            rows[i].rank = firstPlace + static_cast<std::int64_t>(i) + 1;
    }
}

std::vector<ScoreEntry> rowsAround(BoardReader& board, std::int64_t accountId, std::int64_t count) {
    const std::optional<BoardReader::Row> own = board.row(accountId);
    if (!own) return {};
    std::vector<BoardReader::Row> above = nearest(board, *own, Side::Above, count);
    const std::vector<BoardReader::Row> below = nearest(board, *own, Side::Below, count);

    const std::int64_t ownRank = board.countBetterThan(own->entry.score) + 1;
    std::int64_t firstRank = ownRank;
    const std::int64_t firstPlace = ownRank - 1 + board.countTiedBefore(*own) - static_cast<std::int64_t>(above.size());
    // The first row's rank is its place less the ties before it, which may lie above the window.
    if (!above.empty() && above.back().entry.score != own->entry.score)
        firstRank = firstPlace + 1 - board.countTiedBefore(above.back());

    std::vector<ScoreEntry> rows;
    rows.reserve(above.size() + 1 + below.size());
    for (auto row = above.rbegin(); row != above.rend(); ++row) rows.push_back(row->entry);
    rows.push_back(own->entry);
    for (const BoardReader::Row& row : below) rows.push_back(row.entry);
    rankRows(rows, firstPlace, firstRank);
    return rows;
}

}  // namespace kwservices
