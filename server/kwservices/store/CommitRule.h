#pragma once
// The rule a commit follows against the copy already stored, the same in every store: a commit
// based on the stored version replaces it; on a stale base (another device wrote since it read)
// the copy with the longer play time wins, the stored one on a tie.
#include <cstdint>
#include <optional>

#include "kwservices/store/Store.h"

namespace kwservices {

struct StoredVersion {
    std::int64_t version = 0;
    std::int64_t playTimeMs = 0;
};

struct CommitOutcome {
    CommitKept kept = CommitKept::Incoming;
    std::int64_t version = 0;  // the version the incoming copy is written with, when it is kept
};

CommitOutcome resolveCommit(const std::optional<StoredVersion>& stored, const SaveCommit& commit);

// The save that a kept commit writes.
SavedGame savedGameOf(const SaveCommit& commit, std::int64_t version);

}  // namespace kwservices
