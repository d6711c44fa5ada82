#include "kwservices/store/CommitRule.h"

namespace kwservices {

CommitOutcome resolveCommit(const std::optional<StoredVersion>& stored, const SaveCommit& commit) {
    if (!stored) return {CommitKept::Incoming, 1};
    // A base of 0 while a copy exists, or a base the store never gave out, is stale as well.
    const bool fresh = commit.baseVersion == stored->version;
    if (fresh || commit.playTimeMs > stored->playTimeMs) return {CommitKept::Incoming, stored->version + 1};
    return {CommitKept::Stored, stored->version};
}

SavedGame savedGameOf(const SaveCommit& commit, std::int64_t version) {
    return {commit.name, commit.description, commit.playTimeMs, version, commit.nowUnixMs, commit.data};
}

}  // namespace kwservices
