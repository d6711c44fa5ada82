/*
 * Mirrors this node's rooms into Redis and tracks how far that has got. A heartbeat while Down
 * connects, moves to Joining and returns true to ask for the full room list. The resync that
 * delivers the list moves to Up, and only then do offers and seat searches go to Redis. A command
 * without a reply closes the connection and returns to Down, from where the next heartbeat starts
 * again.
 */
#include "kwrooms/redis/SharedRooms.h"

#include <algorithm>

namespace kwrooms {

SharedRooms::SharedRooms(std::string node, RedisEndpoint endpoint, const RedisTimings& timings, Say say)
    : node_(std::move(node)),
      timings_(timings),
      say_(std::move(say)),
      connection_(std::move(endpoint), timings.timeout) {}

void SharedRooms::offer(const std::string& pool, const std::string& room, int freeSeats,
                        const std::vector<std::string>& arrivals) {
    // While down or joining, the resync brings this change along (and the holds expire).
    if (!up()) return;
    std::vector<std::string> args{node_, pool, room, std::to_string(freeSeats)};
    args.insert(args.end(), arrivals.begin(), arrivals.end());
    run(scripts_.offer, args);
}

SeatSearch SharedRooms::takeSeat(const std::string& pool, const std::string& nonce, std::int64_t holdUntilMs) {
    // An empty result means Redis was not asked or gave no usable answer, unlike the answered
    // result without a room below.
    if (!up()) return {};
    const RedisReply reply = run(scripts_.take, {node_, pool, nonce, std::to_string(holdUntilMs)});
    if (!reply) return {};
    // The script's nil reply lands here: Redis did answer, and the pool has no open room.
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) return {true, std::nullopt};
    const redisReply& node = *reply->element[0];
    const redisReply& room = *reply->element[1];
    return {true, RoomAddress{std::string(node.str, node.len), std::string(room.str, room.len)}};
}

bool SharedRooms::beat(std::int64_t nowMs) {
    switch (state_.load()) {
    case State::Down: return connect(nowMs);
    // The connect that led to Joining has already asked for the rooms, so this only keeps the
    // registration alive.
    case State::Joining: beatScript(nowMs); return false;
    case State::Up: break;
    }
    const RedisReply reply = beatScript(nowMs);
    // Others drop the rooms of a node whose heartbeat lapsed (a stall): they must be offered again.
    const bool lapsed = reply && reply->type == REDIS_REPLY_INTEGER && reply->integer == 0;
    if (lapsed) say_(spdlog::level::warn, "kwrooms: this node's heartbeat had lapsed; offering its rooms again");
    return lapsed;
}

void SharedRooms::resync(const std::vector<OwnRooms::Room>& rooms) {
    // Only the first successful resync clears the holds. After a mere loss of connection they are
    // kept, since clients may still be on their way with tickets for those seats.
    if (state_ == State::Down || !replace(rooms, !sharedBefore_)) return;
    // Already Up means the rooms were offered again after a lapsed heartbeat, which beat() has
    // logged.
    if (state_ == State::Up) return;
    state_ = State::Up;
    if (saidDown_)
        say_(spdlog::level::info, "kwrooms: Redis back, sharing rooms again");
    else
        say_(spdlog::level::info, "kwrooms: sharing rooms through Redis at " + connection_.endpoint().text());
    saidDown_ = false;
    sharedBefore_ = true;
}

void SharedRooms::leave() {
    if (state_ == State::Down) return;
    state_ = State::Down;
    // The registration goes first: the take script skips rooms of an unregistered node, so no new
    // seat is given out here while the rooms are being removed. The empty list makes replace()
    // clear without offering.
    if (connection_.command({"DEL", "kwrooms:node:" + node_})) replace({}, true);
}

bool SharedRooms::connect(std::int64_t nowMs) {
    if (!connection_.open()) {
        say_(spdlog::level::debug, "kwrooms: Redis at " + connection_.endpoint().text() + ": " + connection_.error());
        lost();
        return false;
    }
    state_ = State::Joining;
    // Registering comes before any room is offered, because a taker that finds a room of an
    // unregistered node removes it from the pool.
    if (!beatScript(nowMs)) {
        lost();
        return false;
    }
    return true;
}

RedisReply SharedRooms::beatScript(std::int64_t nowMs) {
    return run(scripts_.beat, {node_, std::to_string(timings_.nodeTtl.count()), std::to_string(nowMs)});
}

bool SharedRooms::replace(const std::vector<OwnRooms::Room>& rooms, bool forgetHolds) {
    // In slices, so that no script of a node with many rooms outlasts the command time-out. A
    // fresh node also forgets the holds a previous run at its address left: their tickets died
    // with it.
    constexpr std::size_t kSlice = 500;
    std::size_t next = 0;
    std::string clear = forgetHolds ? "2" : "1";
    // The body runs at least once, so that an empty list still clears the old rooms. For 1200
    // rooms it sends 500, 500 and 200; only the first slice clears, as a later one would wipe
    // those before it.
    do {
        std::vector<std::string> args{node_, clear};
        const std::size_t end = std::min(rooms.size(), next + kSlice);
        args.reserve(2 + 3 * (end - next));
        for (; next < end; ++next) {
            args.push_back(rooms[next].pool);
            args.push_back(rooms[next].room);
            args.push_back(std::to_string(rooms[next].freeSeats));
        }
        // A refused slice counts as a lost connection here: the rooms in Redis may be incomplete,
        // and going Down makes the next heartbeat start over.
        if (!run(scripts_.resync, args)) {
            lost();
            return false;
        }
        clear = "0";
    } while (next < rooms.size());
    return true;
}

// Null covers both failures, but only a missing reply changes the state here; after a refusal the
// connection stays open.
RedisReply SharedRooms::run(RedisScript& script, const std::vector<std::string>& args) {
    RedisReply reply = script.run(connection_, args);
    if (!reply) {
        lost();
        return nullptr;
    }
    if (reply->type == REDIS_REPLY_ERROR) {
        // Redis answers but refuses (out of memory, still loading, a read-only replica).
        say_(spdlog::level::err, "kwrooms: Redis refused a room update: " + std::string(reply->str, reply->len));
        return nullptr;
    }
    return reply;
}

// May be called twice for one failure, by run() and then by its caller; the second call changes
// nothing and logs nothing.
void SharedRooms::lost() {
    connection_.close();
    state_ = State::Down;
    if (saidDown_) return;
    say_(spdlog::level::warn, "kwrooms: Redis down, serving this node's own rooms");
    saidDown_ = true;
}

}  // namespace kwrooms
