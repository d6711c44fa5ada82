#pragma once
// The calls the game makes through the service, with their argument types and whether only the
// room's master may send them. Anything else is refused: a relay that forwards unknown calls is a
// free channel for whatever a hostile client wants to push at the other device.
#include <string_view>
#include <vector>

#include "platform/rooms/RoomFrame.h"

namespace kwrooms {

struct CallRule {
    std::string_view name;
    std::string_view args;  // one letter per argument: s text, i 32-bit integer, f float
    bool masterOnly = false;
};

class CallCatalogue {
public:
    // The rule of the named call; nullptr for a name the game never sends.
    static const CallRule* find(std::string_view name);
    // True when `args` have exactly the rule's count and types.
    static bool fits(const CallRule& rule, const std::vector<engine::RoomValue>& args);
};

}  // namespace kwrooms
