#pragma once
// The receivers of a room's calls by scene object and name, and the calls that arrived before
// their receiver was registered (its scene was still loading): those are held, the newest few per
// object, and run in arrival order once the receiver registers.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/rooms/RoomService.h"

namespace engine {

class RoomCallTable {
public:
    static constexpr std::size_t kMaxHeldPerObject = 32;

    // Runs the calls held for it, oldest first.
    void add(RoomObjectId object, const std::string& name, RoomService::CallHandler handler);
    void removeObject(RoomObjectId object);
    // Runs the receiver, or holds the call when there is none yet.
    void deliver(RoomObjectId object, const std::string& name, RoomActor sender, const RoomValues& args);
    void dropHeld() { held_.clear(); }

private:
    struct HeldCall {
        std::string name;
        RoomActor sender = 0;
        RoomValues args;
    };
    struct HeldCalls {
        std::deque<HeldCall> calls;
        bool overflowed = false;  // told in the log once
    };
    const RoomService::CallHandler* handlerOf(RoomObjectId object, const std::string& name) const;

    std::map<RoomObjectId, std::map<std::string, RoomService::CallHandler>> handlers_;
    std::map<RoomObjectId, HeldCalls> held_;
};

}  // namespace engine
