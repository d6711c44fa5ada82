#pragma once
// This node's open rooms as the node itself counts them: seats are found here while Redis is
// down, and the rooms are offered from here again when Redis returns. A room's name identifies
// it on its node. Used on the node's I/O thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kwrooms {

class OwnRooms {
public:
    struct Room {
        std::string pool;
        std::string room;
        int freeSeats = 0;
    };

    // `freeSeats` 0 or less: the room can no longer be found.
    void offer(const std::string& pool, const std::string& room, int freeSeats);
    // Takes a seat of the pool's oldest room; nullopt when the pool has none.
    std::optional<std::string> takeOldest(const std::string& pool);
    // A seat of the room was taken elsewhere (through Redis, or by a redirected client).
    void seatTaken(const std::string& room);
    std::vector<Room> oldestFirst() const;

private:
    struct Entry {
        std::string pool;
        int freeSeats = 0;
        std::uint64_t order = 0;
    };
    void take(std::map<std::string, Entry>::iterator entry);

    std::map<std::string, Entry> rooms_;                                 // by room name
    std::map<std::string, std::map<std::uint64_t, std::string>> pools_;  // pool → order → room
    std::uint64_t nextOrder_ = 0;
};

}  // namespace kwrooms
