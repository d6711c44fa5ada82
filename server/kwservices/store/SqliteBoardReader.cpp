/*
 * Answers a leaderboard's questions with SQL: one account's row, the rows nearest to it, the
 * counts that ranks are made of, and the board's version and keys. The statements share one order:
 * higher score first, then earlier reached_at, then lower account_id. Those that walk up the board
 * use its exact reverse, so rows and counts agree on who stands before whom. Change the order in
 * one statement and the others must follow.
 */
#include "kwservices/store/SqliteBoardReader.h"

namespace kwservices {

namespace {

constexpr const char* kRow =
    "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.board = ? AND s.account_id = ?";
constexpr const char* kBetterCount = "SELECT count(*) FROM scores WHERE board = ? AND score > ?";
// The pair is compared as a whole: at an equal score (100, 7) stands before (100, 9) and before
// (200, 1). The strict comparison leaves the row itself out of its own count.
constexpr const char* kTiedBeforeCount =
    "SELECT count(*) FROM scores WHERE board = ? AND score = ? AND (reached_at, account_id) < (?, ?)";
// Nearest first: the board's index read backwards above the row, forwards below it.
constexpr const char* kTiedAbove =
    "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.board = ? AND s.score = ? AND (s.reached_at, s.account_id) < (?, ?) "
    "ORDER BY s.reached_at DESC, s.account_id DESC LIMIT ?";
constexpr const char* kTiedBelow =
    "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.board = ? AND s.score = ? AND (s.reached_at, s.account_id) > (?, ?) "
    "ORDER BY s.reached_at, s.account_id LIMIT ?";
// Nearest first here as well: above a score of 50 on a board of 90, 70 and 60, a limit of 2 reads
// 60, then 70.
constexpr const char* kBetter =
    "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.board = ? AND s.score > ? ORDER BY s.score, s.reached_at DESC, s.account_id DESC LIMIT ?";
constexpr const char* kWorse =
    "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
    "WHERE s.board = ? AND s.score < ? ORDER BY s.score DESC, s.reached_at, s.account_id LIMIT ?";

constexpr const char* kVersion = "SELECT version FROM board_versions WHERE board = ?";
constexpr const char* kKeys = "SELECT score, reached_at, account_id FROM scores WHERE board = ?";

// The columns come as score, account, name, time, so the score is read from column 0 into the
// entry's last field. The rank is left 0 for the caller to fill in.
BoardReader::Row rowOf(const SqliteQuery& row) {
    return {{0, row.integer(1), row.text(2), row.integer(0)}, row.integer(3)};
}

std::vector<BoardReader::Row> rowsOf(SqliteQuery&& rows) {
    std::vector<BoardReader::Row> read;
    while (rows.next()) read.push_back(rowOf(rows));
    return read;
}

// A bare count(*) yields exactly one row, 0 for an empty board, so the result of next() needs no
// check.
std::int64_t countOf(SqliteQuery&& count) {
    count.next();
    return count.integer(0);
}

}  // namespace

std::optional<BoardReader::Row> SqliteBoardReader::row(std::int64_t accountId) {
    SqliteQuery row = db_.query(kRow, board(), accountId);
    if (!row.next()) return std::nullopt;
    return rowOf(row);
}

std::int64_t SqliteBoardReader::countBetterInDatabase(std::int64_t score) {
    return countOf(db_.query(kBetterCount, board(), score));
}

std::int64_t SqliteBoardReader::countTiedBeforeInDatabase(const Row& row) {
    return countOf(db_.query(kTiedBeforeCount, board(), row.entry.score, row.reachedAt, row.entry.accountId));
}

std::vector<BoardReader::Row> SqliteBoardReader::tied(const Row& row, Side side, std::int64_t limit) {
    return rowsOf(db_.query(side == Side::Above ? kTiedAbove : kTiedBelow, board(), row.entry.score, row.reachedAt,
                            row.entry.accountId, limit));
}

std::vector<BoardReader::Row> SqliteBoardReader::beyond(std::int64_t score, Side side, std::int64_t limit) {
    return rowsOf(db_.query(side == Side::Above ? kBetter : kWorse, board(), score, limit));
}

// Empty until the board's first score is written, as submitScore creates the version row together
// with it.
std::optional<std::int64_t> SqliteBoardReader::versionInDatabase() {
    SqliteQuery version = db_.query(kVersion, board());
    if (!version.next()) return std::nullopt;
    return version.integer(0);
}

// Reads the whole board in no particular order.
std::vector<BoardCache::Key> SqliteBoardReader::keysInDatabase() {
    std::vector<BoardCache::Key> keys;
    SqliteQuery rows = db_.query(kKeys, board());
    while (rows.next()) keys.push_back(BoardCache::keyOf(rows.integer(0), rows.integer(1), rows.integer(2)));
    return keys;
}

}  // namespace kwservices
