/*
 * Builds four Lua scripts from a common prelude and one body each. A pool's open rooms form a
 * sorted set scored by a growing sequence number, so the room that opened first is filled first,
 * with the seat counts in a hash beside it. Each node also has a set of its rooms and a record of
 * the seats held for clients on their way. Keys made of two names are packed with a length:
 * pack("a:b", "c") gives "3:a:bc", which split cuts back into "a:b" and "c".
 */
#include "kwrooms/redis/RoomScripts.h"

#include <string>

namespace kwrooms {

namespace {

// Shared by every script. Composite keys carry the length of their first part, because pools and
// room names come from clients and may hold any byte.
constexpr const char* kPrelude = R"lua(
local P = 'kwrooms:'
local function pack(a, b) return #a .. ':' .. a .. b end
local function split(s)
  local colon = string.find(s, ':', 1, true)
  local n = tonumber(string.sub(s, 1, colon - 1))
  return string.sub(s, colon + 1, colon + n), string.sub(s, colon + n + 1)
end
-- Shows a room in its pool with so many seats (keeping its place in the queue), or hides it.
local function publish(pool, node, room, seats)
  local open, member = P .. 'open:' .. pool, pack(node, room)
  if seats >= 1 then
    if not redis.call('ZSCORE', open, member) then
      redis.call('ZADD', open, redis.call('INCR', P .. 'seq'), member)
    end
    redis.call('HSET', P .. 'seats:' .. pool, member, seats)
  else
    redis.call('ZREM', open, member)
    redis.call('HDEL', P .. 'seats:' .. pool, member)
  end
end
local function seatsOf(pool, node, room)
  return tonumber(redis.call('HGET', P .. 'seats:' .. pool, pack(node, room)) or '0')
end
local function heldIn(node, key)
  return tonumber(redis.call('HGET', P .. 'held:' .. node, key) or '0')
end
-- The node's own count of free seats, less those held for redirected clients on their way.
local function offerRoom(node, pool, room, free)
  local key = pack(pool, room)
  if free >= 1 then
    redis.call('SADD', P .. 'rooms:' .. node, key)
    publish(pool, node, room, free - heldIn(node, key))
  else
    redis.call('SREM', P .. 'rooms:' .. node, key)
    publish(pool, node, room, 0)
  end
end
local function dropHold(node, nonce)
  redis.call('ZREM', P .. 'holds:' .. node, nonce)
  local key = redis.call('HGET', P .. 'holdroom:' .. node, nonce)
  if not key then return false end
  redis.call('HDEL', P .. 'holdroom:' .. node, nonce)
  if redis.call('HINCRBY', P .. 'held:' .. node, key, -1) <= 0 then redis.call('HDEL', P .. 'held:' .. node, key) end
  return key
end
)lua";

// Arrived clients' holds are dropped before the room is offered, because offerRoom subtracts the
// holds that remain. With 4 seats free and 1 held, the arrival leaves the node counting 3 free:
// dropping first publishes 3, while the other order would publish 2.
constexpr const char* kOffer = R"lua(
for i = 5, #ARGV do dropHold(ARGV[1], ARGV[i]) end
offerRoom(ARGV[1], ARGV[2], ARGV[3], tonumber(ARGV[4]))
return 0
)lua";

// Each pass either returns a seat or removes the head of the queue, so the loop ends. A room going
// from 3 seats to 2 keeps its place; at 0 it leaves the queue but stays in its node's room set, so
// that an expired hold can bring it back. A seat on the taker's own node gets no hold. The final
// false reaches the client as a nil reply.
constexpr const char* kTake = R"lua(
local taker, pool, nonce, deadline = ARGV[1], ARGV[2], ARGV[3], ARGV[4]
local open = P .. 'open:' .. pool
while true do
  local member = redis.call('ZRANGE', open, 0, 0)[1]
  if not member then return false end
  local node, room = split(member)
  local alive = redis.call('EXISTS', P .. 'node:' .. node) == 1
  local seats = seatsOf(pool, node, room)
  if alive and seats >= 1 then
    publish(pool, node, room, seats - 1)
    if node ~= taker then
      -- The client goes to another node: its seat is held there until it arrives or the hold ends.
      local key = pack(pool, room)
      redis.call('ZADD', P .. 'holds:' .. node, deadline, nonce)
      redis.call('HSET', P .. 'holdroom:' .. node, nonce, key)
      redis.call('HINCRBY', P .. 'held:' .. node, key, 1)
    end
    return {node, room}
  end
  publish(pool, node, room, 0)
  -- A node whose heartbeat lapsed is gone or cut off; it offers its rooms again when it returns.
  if not alive then redis.call('SREM', P .. 'rooms:' .. node, pack(pool, room)) end
end
)lua";

// The old registration is looked up before SET renews it, otherwise the result would always be 1.
// At most 1000 expired holds are handled per beat, which bounds the script's run time; the rest
// wait for later beats. A full room that regains a seat is published with 1 and joins the queue at
// its end.
constexpr const char* kBeat = R"lua(
local node, ttl, now = ARGV[1], ARGV[2], ARGV[3]
local alive = redis.call('EXISTS', P .. 'node:' .. node)
redis.call('SET', P .. 'node:' .. node, '1', 'PX', ttl)
-- Seats held for clients that never arrived go back to their rooms, if still open.
for _, nonce in ipairs(redis.call('ZRANGEBYSCORE', P .. 'holds:' .. node, '-inf', now, 'LIMIT', 0, 1000)) do
  local key = dropHold(node, nonce)
  if key and redis.call('SISMEMBER', P .. 'rooms:' .. node, key) == 1 then
    local pool, room = split(key)
    publish(pool, node, room, seatsOf(pool, node, room) + 1)
  end
end
return alive
)lua";

// The node's room set is the list of what to hide, so it is deleted only after each of its rooms
// has left its pool. Clearing with 1 keeps the holds, and the offers that follow still subtract
// them.
constexpr const char* kResync = R"lua(
local node, clear = ARGV[1], ARGV[2]
local roomsKey = P .. 'rooms:' .. node
if clear ~= '0' then
  for _, key in ipairs(redis.call('SMEMBERS', roomsKey)) do
    local pool, room = split(key)
    publish(pool, node, room, 0)
  end
  redis.call('DEL', roomsKey)
end
if clear == '2' then
  redis.call('DEL', P .. 'holds:' .. node, P .. 'holdroom:' .. node, P .. 'held:' .. node)
end
for i = 3, #ARGV, 3 do offerRoom(node, ARGV[i], ARGV[i + 1], tonumber(ARGV[i + 2])) end
return 0
)lua";

// The prelude's functions are Lua locals, visible only within the same script text, so each body
// needs its own copy in front.
std::string withPrelude(const char* body) { return std::string(kPrelude) + body; }

}  // namespace

RoomScripts::RoomScripts()
    : offer(withPrelude(kOffer)), take(withPrelude(kTake)), beat(withPrelude(kBeat)), resync(withPrelude(kResync)) {}

}  // namespace kwrooms
