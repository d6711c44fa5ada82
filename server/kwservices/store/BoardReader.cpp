#include "kwservices/store/BoardReader.h"

namespace kwservices {

void BoardReader::useCache(BoardCache& cache) {
    const std::optional<std::int64_t> version = versionInDatabase();
    if (!version) return;  // no scores yet: nothing to count
    const std::optional<std::int64_t> cached = cache.versionOf(board_);
    // A cache ahead of this transaction's snapshot is right for later readers, not for this one.
    if (cached && *cached > *version) return;
    if (cached != version) cache.install(board_, *version, keysInDatabase());
    cache_ = &cache;
    version_ = *version;
}

std::optional<std::int64_t> BoardReader::countBeforeInCache(const BoardCache::Key& key) const {
    return cache_ ? cache_->countBefore(board_, version_, key) : std::nullopt;
}

std::int64_t BoardReader::countBetterThan(std::int64_t score) {
    if (const auto cached = countBeforeInCache(BoardCache::firstKeyOf(score))) return *cached;
    return countBetterInDatabase(score);
}

std::int64_t BoardReader::countTiedBefore(const Row& row) {
    const auto before = countBeforeInCache(BoardCache::keyOf(row.entry.score, row.reachedAt, row.entry.accountId));
    const auto better = countBeforeInCache(BoardCache::firstKeyOf(row.entry.score));
    if (before && better) return *before - *better;
    return countTiedBeforeInDatabase(row);
}

}  // namespace kwservices
