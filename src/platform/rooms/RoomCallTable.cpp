/*
 * Routes room calls to the receiver registered for their object and name, and parks a call without
 * one until add() brings that receiver. Both paths end in deliver(), so a released call is held
 * again if its receiver was removed by an earlier one. Running receivers may change both maps, so
 * no iterator or pointer into them is used once a receiver has started.
 */
#include "platform/rooms/RoomCallTable.h"

#include <spdlog/spdlog.h>

#include <utility>
#include <vector>

namespace engine {

void RoomCallTable::add(RoomObjectId object, const std::string& name, RoomService::CallHandler handler) {
    handlers_[object][name] = std::move(handler);
    auto found = held_.find(object);
    if (found == held_.end()) return;
    // Taken out first: a receiver may register or remove receivers while it runs.
    std::vector<HeldCall> due;
    std::deque<HeldCall>& calls = found->second.calls;
    for (auto it = calls.begin(); it != calls.end();) {
        if (it->name == name) {
            due.push_back(std::move(*it));
            it = calls.erase(it);
        } else {
            ++it;
        }
    }
    // Dropping the empty entry also drops its overflowed flag, so a later overflow on this object
    // is logged again.
    if (calls.empty()) held_.erase(found);
    for (const HeldCall& call : due) deliver(object, call.name, call.sender, call.args);
}

void RoomCallTable::removeObject(RoomObjectId object) { handlers_.erase(object); }

void RoomCallTable::deliver(RoomObjectId object, const std::string& name, RoomActor sender, const RoomValues& args) {
    if (const RoomService::CallHandler* handler = handlerOf(object, name)) {
        const RoomService::CallHandler run = *handler;  // it may unregister itself while it runs
        run(sender, args);
        return;
    }
    HeldCalls& held = held_[object];
    if (held.calls.size() == kMaxHeldPerObject) {
        if (!std::exchange(held.overflowed, true))
            spdlog::warn("Room calls on object {} have no receiver: only the newest {} are kept", object,
                         kMaxHeldPerObject);
        held.calls.pop_front();
    }
    held.calls.push_back(HeldCall{name, sender, args});
}

const RoomService::CallHandler* RoomCallTable::handlerOf(RoomObjectId object, const std::string& name) const {
    const auto found = handlers_.find(object);
    if (found == handlers_.end()) return nullptr;
    const auto handler = found->second.find(name);
    // An empty std::function counts as no receiver: its calls are held, where running it would
    // throw std::bad_function_call.
    return handler == found->second.end() || !handler->second ? nullptr : &handler->second;
}

}  // namespace engine
