/*
 * Answers how many rows stand before a key by searching sorted vectors, one per board, each tagged
 * with the database version it mirrors. install puts in a whole board, and apply carries it
 * forward by one change at a time. A board that cannot be brought to the new version exactly is
 * dropped, so a reader gets nullopt instead of a wrong count. One mutex guards all the boards.
 */
#include "kwservices/store/BoardCache.h"

#include <algorithm>
#include <limits>

namespace kwservices {

BoardCache::Key BoardCache::firstKeyOf(std::int64_t score) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    // ~score is -score - 1, so 10 becomes -11 and sorts before 7, which becomes -8. The lowest
    // values in the other two fields put the key ahead of the rows with this same score.
    return {~score, kLowest, kLowest};
}

std::optional<std::int64_t> BoardCache::versionOf(const std::string& board) const {
    const std::lock_guard lock(mutex_);
    const auto found = boards_.find(board);
    if (found == boards_.end()) return std::nullopt;
    return found->second.version;
}

std::optional<std::int64_t> BoardCache::countBefore(const std::string& board, std::int64_t version,
                                                    const Key& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = boards_.find(board);
    if (found == boards_.end() || found->second.version != version) return std::nullopt;
    const std::vector<Key>& keys = found->second.keys;
    // The index of the first key not below `key` is the number of rows before it: with scores 30,
    // 20, 20 and 10, firstKeyOf(20) gives 1.
    return std::lower_bound(keys.begin(), keys.end(), key) - keys.begin();
}

void BoardCache::install(const std::string& board, std::int64_t version, std::vector<Key> keys) {
    // Sorted before the lock is taken, so that a large board does not hold up other callers.
    std::sort(keys.begin(), keys.end());
    const std::lock_guard lock(mutex_);
    const auto found = boards_.find(board);
    if (found == boards_.end())
        boards_.emplace(board, Board{version, std::move(keys)});
    else if (found->second.version < version)
        found->second = {version, std::move(keys)};
}

void BoardCache::apply(const std::string& board, std::int64_t version, const std::optional<Key>& removed,
                       const Key& added) {
    const std::lock_guard lock(mutex_);
    const auto found = boards_.find(board);
    if (found == boards_.end()) return;
    Board& cached = found->second;
    if (cached.version >= version) return;  // read again since, with this change in it
    // With version 4 cached and 6 arriving, change 5 is not in the keys, and adding 6 alone would
    // give wrong ranks under a current version.
    if (cached.version != version - 1) {
        boards_.erase(found);
        return;
    }
    std::vector<Key>& keys = cached.keys;
    if (removed) {
        const auto at = std::lower_bound(keys.begin(), keys.end(), *removed);
        if (at == keys.end() || *at != *removed) {  // not the board the database holds: read it again
            boards_.erase(found);
            return;
        }
        keys.erase(at);
    }
    // The place is searched only now because the erase above shifts the keys and invalidates its
    // iterator.
    keys.insert(std::lower_bound(keys.begin(), keys.end(), added), added);
    cached.version = version;
}

void BoardCache::forget(const std::string& board) {
    const std::lock_guard lock(mutex_);
    if (const auto found = boards_.find(board); found != boards_.end()) boards_.erase(found);
}

}  // namespace kwservices
