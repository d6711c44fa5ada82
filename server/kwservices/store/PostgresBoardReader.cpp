/*
 * Reads one leaderboard from PostgreSQL by running named prepared statements in a transaction that
 * the caller owns. PostgresStore prepares these statements on each connection it opens, and the
 * methods here run them by name with the board bound first. BoardReader chooses between its cache
 * and the database, and calls the count, version and key methods when it needs the database.
 * Nothing here commits, so whether several reads agree with each other depends on the isolation of
 * the caller's transaction.
 */
#include "kwservices/store/PostgresBoardReader.h"

#include <pqxx/pqxx>

namespace kwservices {

namespace {

// Parameters and result columns are matched by position: the statements that join accounts select
// score, account id, name and reached time in the order rowOf reads them. Change a column list and
// its reader together.
constexpr PostgresBoardReader::Statement kStatements[] = {
    {"board_row",
     "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
     "WHERE s.board = $1 AND s.account_id = $2"},
    {"board_version", "SELECT version FROM board_versions WHERE board = $1"},
    {"board_keys", "SELECT score, reached_at, account_id FROM scores WHERE board = $1"},
    {"board_better_count", "SELECT count(*) FROM scores WHERE board = $1 AND score > $2"},
    {"board_tied_before_count",
     "SELECT count(*) FROM scores WHERE board = $1 AND score = $2 AND (reached_at, account_id) < ($3, $4)"},
    // Nearest first: the board's index read backwards above the row, forwards below it.
    {"board_tied_above",
     "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
     "WHERE s.board = $1 AND s.score = $2 AND (s.reached_at, s.account_id) < ($3, $4) "
     "ORDER BY s.reached_at DESC, s.account_id DESC LIMIT $5"},
    {"board_tied_below",
     "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
     "WHERE s.board = $1 AND s.score = $2 AND (s.reached_at, s.account_id) > ($3, $4) "
     "ORDER BY s.reached_at, s.account_id LIMIT $5"},
    {"board_better",
     "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
     "WHERE s.board = $1 AND s.score > $2 ORDER BY s.score, s.reached_at DESC, s.account_id DESC LIMIT $3"},
    {"board_worse",
     "SELECT s.score, s.account_id, a.name, s.reached_at FROM scores s JOIN accounts a ON a.id = s.account_id "
     "WHERE s.board = $1 AND s.score < $2 ORDER BY s.score DESC, s.reached_at, s.account_id LIMIT $3"},
};

// ScoreEntry is filled as rank, account, name, score, so column 1 is read before column 0. The
// rank of 0 is a placeholder until a caller works it out.
BoardReader::Row rowOf(const pqxx::row& row) {
    return {{0, row[1].as<std::int64_t>(), row[2].as<std::string>(), row[0].as<std::int64_t>()},
            row[3].as<std::int64_t>()};
}

std::vector<BoardReader::Row> rowsOf(const pqxx::result& rows) {
    std::vector<BoardReader::Row> read;
    read.reserve(rows.size());
    for (const pqxx::row& row : rows) read.push_back(rowOf(row));
    return read;
}

}  // namespace

std::span<const PostgresBoardReader::Statement> PostgresBoardReader::statements() { return kStatements; }

std::optional<BoardReader::Row> PostgresBoardReader::row(std::int64_t accountId) {
    const pqxx::result rows = work_.exec_prepared("board_row", board(), accountId);
    if (rows.empty()) return std::nullopt;
    return rowOf(rows[0]);
}

std::int64_t PostgresBoardReader::countBetterInDatabase(std::int64_t score) {
    return work_.exec_prepared("board_better_count", board(), score)[0][0].as<std::int64_t>();
}

// Ties are compared as a pair, reached time and then account: for a row reached at 100 by account
// 7, one reached at 100 by account 5 counts and one by account 9 does not.
std::int64_t PostgresBoardReader::countTiedBeforeInDatabase(const Row& row) {
    return work_
        .exec_prepared("board_tied_before_count", board(), row.entry.score, row.reachedAt, row.entry.accountId)[0][0]
        .as<std::int64_t>();
}

std::vector<BoardReader::Row> PostgresBoardReader::tied(const Row& row, Side side, std::int64_t limit) {
    return rowsOf(work_.exec_prepared(side == Side::Above ? "board_tied_above" : "board_tied_below", board(),
                                      row.entry.score, row.reachedAt, row.entry.accountId, limit));
}

// Above sorts by ascending score, the reverse of board order, so the limit keeps the closest rows:
// with 90, 80 and 70 on the board, one row above 70 is 80, not 90.
std::vector<BoardReader::Row> PostgresBoardReader::beyond(std::int64_t score, Side side, std::int64_t limit) {
    return rowsOf(work_.exec_prepared(side == Side::Above ? "board_better" : "board_worse", board(), score, limit));
}

// No row gives no version, and useCache then leaves the cache unattached, so the counts are asked
// of the database.
std::optional<std::int64_t> PostgresBoardReader::versionInDatabase() {
    const pqxx::result rows = work_.exec_prepared("board_version", board());
    if (rows.empty()) return std::nullopt;
    return rows[0][0].as<std::int64_t>();
}

// Reads the whole board without an ORDER BY, so the keys come in no promised order.
std::vector<BoardCache::Key> PostgresBoardReader::keysInDatabase() {
    const pqxx::result rows = work_.exec_prepared("board_keys", board());
    std::vector<BoardCache::Key> keys;
    keys.reserve(rows.size());
    for (const pqxx::row& row : rows)
        keys.push_back(
            BoardCache::keyOf(row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>()));
    return keys;
}

}  // namespace kwservices
