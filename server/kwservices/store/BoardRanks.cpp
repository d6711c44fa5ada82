#include "kwservices/store/BoardRanks.h"

namespace kwservices {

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

}  // namespace kwservices
