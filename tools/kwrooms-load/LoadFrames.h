#pragma once
// The frames a load client sends, shaped as the game's own: the room form of matchmaking, the
// acceptance call and the battle's attack call. The attack call carries its send time in its
// integer arguments, so that the receiver measures the relay from sender to server to itself.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/rooms/RoomFrame.h"

namespace kwload {

inline constexpr const char* kGameVersion = "1.0a";
inline constexpr const char* kRegion = "eu";
inline constexpr const char* kAttackCall = "RpcSendAttackCell";
inline constexpr const char* kAcceptCall = "AcceptMaster";

engine::RoomFrame helloFrame();
engine::RoomFrame joinRandomFrame();
// A two-seat room named "TestMap@" and 32 hex digits drawn from `random`.
engine::RoomFrame createRoomFrame(std::mt19937_64& random);
engine::RoomFrame acceptFrame();
// RpcSendAttackCell("K5Q5", -1, time, sender): the time in microseconds split over two ints.
engine::RoomFrame attackFrame(std::int64_t sentMicros, std::int32_t sender);
// The send time of an attack call as `attackFrame` wrote it; nullopt for any other frame.
std::optional<std::int64_t> sentMicrosOf(const engine::RoomFrame& frame);

}  // namespace kwload
