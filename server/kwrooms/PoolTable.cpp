/*
 * Maps each pair of region and version to a small number and counts its users; a number whose
 * count falls to zero is recycled for the next new pair. Each acquire therefore needs exactly one
 * release.
 */
#include "kwrooms/PoolTable.h"

#include <utility>

namespace kwrooms {

// Slot 0 stands for kNone with an empty name, so real pools start at 1.
PoolTable::PoolTable() { pools_.emplace_back(); }

std::uint32_t PoolTable::acquire(const std::string& region, const std::string& version) {
    // Length-prefixed, so that no other region and version spell the same name.
    std::string name = std::to_string(region.size()) + ":" + region + version;
    // Region "eu" with version "1" gives "2:eu1", while "e" with "u1" gives "1:eu1".
    const auto found = ids_.find(name);
    if (found != ids_.end()) {
        acquire(found->second);
        return found->second;
    }
    std::uint32_t pool = 0;
    if (free_.empty()) {
        pool = static_cast<std::uint32_t>(pools_.size());
        pools_.emplace_back();
    } else {
        pool = free_.back();
        free_.pop_back();
    }
    pools_[pool] = Pool{name, 1};
    ids_.emplace(std::move(name), pool);
    return pool;
}

void PoolTable::acquire(std::uint32_t pool) {
    if (pool != kNone) ++pools_[pool].users;
}

void PoolTable::release(std::uint32_t pool) {
    if (pool == kNone || --pools_[pool].users > 0) return;
    // The name is the key in ids_, so it is cleared only after this.
    ids_.erase(pools_[pool].name);
    pools_[pool].name.clear();
    free_.push_back(pool);
}

}  // namespace kwrooms
