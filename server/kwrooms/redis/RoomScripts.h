#pragma once
// The Lua scripts through which nodes share their open rooms in Redis. Each runs atomically, so
// that a seat is taken by exactly one caller whichever node it is on. The keys they use are
// described in docs/rooms-scaling.md.
#include "kwrooms/redis/RedisScript.h"

namespace kwrooms {

struct RoomScripts {
    RoomScripts();

    // ARGV node, pool, room, free seats (0 withdraws), then nonces of holds whose clients arrived
    RedisScript offer;
    RedisScript take;  // ARGV taking node, pool, nonce, hold deadline (ms): {node, room} or nil
    RedisScript beat;  // ARGV node, ttl (ms), now (ms): 1 when the heartbeat had not lapsed
    // ARGV node, what to clear first (0 nothing, 1 the node's rooms, 2 its rooms and holds), then
    // pool, room, free seats... to offer
    RedisScript resync;
};

}  // namespace kwrooms
