/*
 * Keeps two maps in step: rooms by name, and for each pool a queue of room names sorted by order
 * number. Every change goes through offer(), including a taken seat, which is an offer of one seat
 * fewer. A room is in both maps or in neither, and a pool without rooms has no queue.
 */
#include "kwrooms/redis/OwnRooms.h"

#include <algorithm>

namespace kwrooms {

void OwnRooms::offer(const std::string& pool, const std::string& room, int freeSeats) {
    auto entry = rooms_.find(room);
    // A room that is full or has changed pools leaves its old queue; in the second case it joins
    // the new one at the back.
    if (entry != rooms_.end() && (freeSeats <= 0 || entry->second.pool != pool)) {
        if (auto queue = pools_.find(entry->second.pool); queue != pools_.end()) {
            queue->second.erase(entry->second.order);
            // takeOldest() reads begin() unchecked, so an empty queue must not stay.
            if (queue->second.empty()) pools_.erase(queue);
        }
        rooms_.erase(entry);
        entry = rooms_.end();
    }
    if (freeSeats <= 0) return;
    if (entry == rooms_.end()) {
        // A room offered again keeps its place; a new one queues last.
        entry = rooms_.emplace(room, Entry{pool, 0, nextOrder_}).first;
        pools_[pool].emplace(nextOrder_++, room);
    }
    entry->second.freeSeats = freeSeats;
}

std::optional<std::string> OwnRooms::takeOldest(const std::string& pool) {
    const auto queue = pools_.find(pool);
    if (queue == pools_.end()) return std::nullopt;
    std::string room = queue->second.begin()->second;
    take(rooms_.find(room));
    return room;
}

void OwnRooms::seatTaken(const std::string& room) {
    if (const auto entry = rooms_.find(room); entry != rooms_.end()) take(entry);
}

// With 2 free seats the room stays in place with 1; with 1 it drops to 0 and is removed.
void OwnRooms::take(std::map<std::string, Entry>::iterator entry) {
    // Copies: the offer may erase the entry they come from.
    const std::string pool = entry->second.pool;
    const std::string room = entry->first;
    offer(pool, room, entry->second.freeSeats - 1);
}

std::vector<OwnRooms::Room> OwnRooms::oldestFirst() const {
    std::vector<std::pair<std::uint64_t, Room>> ordered;
    ordered.reserve(rooms_.size());
    for (const auto& [room, entry] : rooms_) ordered.emplace_back(entry.order, Room{entry.pool, room, entry.freeSeats});
    // `rooms_` is sorted by name, so the age order has to be rebuilt from the order numbers.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Room> rooms;
    rooms.reserve(ordered.size());
    for (auto& [order, room] : ordered) rooms.push_back(std::move(room));
    return rooms;
}

}  // namespace kwrooms
