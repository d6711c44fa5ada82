#pragma once
// Ranks of consecutive rows of a board, best first: a row's rank is 1 + the number of strictly
// better scores, so equal scores share a rank and the next score skips the places they took.
#include <cstdint>
#include <vector>

#include "kwservices/store/BoardReader.h"
#include "kwservices/store/Store.h"

namespace kwservices {

// `rows` start at 0-based place `firstPlace` on the board, and the first of them has `firstRank`.
void rankRows(std::vector<ScoreEntry>& rows, std::int64_t firstPlace, std::int64_t firstRank);

// Up to `count` ranked rows on each side of the account's row, its own included, best first;
// none when the account has no score on the board.
std::vector<ScoreEntry> rowsAround(BoardReader& board, std::int64_t accountId, std::int64_t count);

}  // namespace kwservices
