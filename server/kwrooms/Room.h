#pragma once
// One room of a node: its seats in joining order, its master and the calls it keeps for those who
// join later.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kwrooms/HubSink.h"

namespace kwrooms {

struct Room {
    std::string name;
    std::uint32_t pool = 0;
    std::int32_t max = 2;
    bool visible = true;
    std::int32_t master = 0;
    std::vector<ConnectionId> members;  // oldest first: the next master is the front
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<SharedBytes> buffered;  // "othersBuffered" calls as relayed, oldest first
    std::int32_t offered = 0;           // free seats the directory was last told of; 0 when withdrawn

    std::int32_t freeSeats() const { return max - static_cast<std::int32_t>(members.size()); }
};

}  // namespace kwrooms
