#pragma once
// This node's open rooms as Redis shares them with the other nodes. Runs on the worker thread
// only (except `up`); it logs through `say`, which hands the lines to the node's I/O thread, as
// the node's logger may be single-threaded. When Redis fails the node goes on alone and says so
// once; each heartbeat then tries again, and once Redis answers the node's rooms are offered anew.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/common.h>

#include "kwrooms/RoomDirectory.h"
#include "kwrooms/redis/OwnRooms.h"
#include "kwrooms/redis/RedisConnection.h"
#include "kwrooms/redis/RedisTimings.h"
#include "kwrooms/redis/RoomScripts.h"

namespace kwrooms {

// The answer of a shared seat search: `answered` is false when Redis could not be asked.
struct SeatSearch {
    bool answered = false;
    std::optional<RoomAddress> room;
};

class SharedRooms {
public:
    using Say = std::function<void(spdlog::level::level_enum, std::string)>;

    SharedRooms(std::string node, RedisEndpoint endpoint, const RedisTimings& timings, Say say);

    // `freeSeats` 0 withdraws the room. `arrivals`: nonces of redirected clients seated in the
    // room since its last offer, whose holds end now that the room's count includes them.
    void offer(const std::string& pool, const std::string& room, int freeSeats,
               const std::vector<std::string>& arrivals);
    // A seat taken on another node is held there under `nonce` until `holdUntilMs`.
    SeatSearch takeSeat(const std::string& pool, const std::string& nonce, std::int64_t holdUntilMs);
    // The heartbeat: renews this node's registration, gives back seats whose hold is over, and
    // reconnects when Redis was down. True when Redis needs all of this node's rooms (`resync`).
    bool beat(std::int64_t nowMs);
    // Replaces this node's rooms in Redis; seats are shared again from then on.
    void resync(const std::vector<OwnRooms::Room>& rooms);
    // This node stops: its rooms and registration leave Redis at once.
    void leave();
    // Redis answers and has this node's rooms: seats are taken there, not locally.
    bool up() const { return state_.load() == State::Up; }

private:
    enum class State { Down, Joining, Up };
    bool connect(std::int64_t nowMs);
    RedisReply beatScript(std::int64_t nowMs);
    bool replace(const std::vector<OwnRooms::Room>& rooms, bool forgetHolds);
    RedisReply run(RedisScript& script, const std::vector<std::string>& args);
    void lost();

    std::string node_;
    RedisTimings timings_;
    Say say_;
    RedisConnection connection_;
    RoomScripts scripts_;
    bool sharedBefore_ = false;
    bool saidDown_ = false;
    std::atomic<State> state_{State::Down};
};

}  // namespace kwrooms
