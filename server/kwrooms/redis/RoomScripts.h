#pragma once
// The Lua scripts through which nodes share their open rooms in Redis. Each runs atomically, so
// that a seat is taken by exactly one caller whichever node it is on. The keys they use are
// described in docs/rooms-scaling.md.
#include "kwrooms/redis/RedisScript.h"

namespace kwrooms {

struct RoomScripts {
    RoomScripts();

    RedisScript offer;    // ARGV node, pool, room, free seats (0 withdraws)
    RedisScript take;     // ARGV taking node, pool, nonce, hold deadline (ms): {node, room} or nil
    RedisScript release;  // ARGV node, nonce: the redirected client arrived, its hold is over
    RedisScript beat;     // ARGV node, ttl (ms), now (ms): 1 when the heartbeat had not lapsed
    RedisScript resync;   // ARGV node, fresh (1: forget old holds), then pool, room, free seats...
};

}  // namespace kwrooms
