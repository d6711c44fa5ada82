/*
 * Keeps a list of open rooms per pool and gives out the seats of the front room until they are
 * used up. A pool with no open room has no entry in the map, which is why takeSeat may read the
 * front without checking for an empty list.
 */
#include "kwrooms/InMemoryDirectory.h"

#include <algorithm>
#include <utility>

namespace kwrooms {

InMemoryDirectory::InMemoryDirectory(std::string node) : node_(std::move(node)) {}

void InMemoryDirectory::offer(const std::string& pool, const std::string& room, int freeSeats) {
    // Dropping the old entry first avoids duplicates; a room offered again goes to the back of its
    // pool.
    withdraw(pool, room);
    if (freeSeats > 0) pools_[pool].push_back({room, freeSeats});
}

void InMemoryDirectory::withdraw(const std::string& pool, const std::string& room) {
    const auto found = pools_.find(pool);
    if (found == pools_.end()) return;
    std::erase_if(found->second, [&room](const OpenRoom& open) { return open.room == room; });
    if (found->second.empty()) pools_.erase(found);
}

void InMemoryDirectory::takeSeat(const std::string& pool, std::function<void(std::optional<RoomAddress>)> done) {
    const auto found = pools_.find(pool);
    if (found == pools_.end()) return done(std::nullopt);
    OpenRoom& open = found->second.front();
    // Copied out now, because the withdrawal below erases the entry that open refers to.
    RoomAddress address{node_, open.room};
    if (--open.freeSeats <= 0) withdraw(pool, open.room);
    done(std::move(address));
}

}  // namespace kwrooms
