/*
 * Builds the frames a client sends and reads the send time back out of a relayed attack call.
 * attackFrame() and sentMicrosOf() are a pair: the places of the two time halves and the split at
 * kLowBits must change in both together.
 */
#include "LoadFrames.h"

#include <cstdio>
#include <variant>

namespace kwload {

using engine::RoomCallTarget;
using engine::RoomFrame;
using engine::RoomFrameKind;

namespace {

// The network id of the battle's player object (its calls) and of the acceptance panel.
constexpr std::int32_t kBattlePlayerObject = 3;
constexpr std::int32_t kAcceptanceObject = 2;
constexpr int kLowBits = 31;  // an int32 argument holds 31 bits of a non-negative time

RoomFrame frameOf(RoomFrameKind kind) {
    RoomFrame frame;
    frame.kind = kind;
    return frame;
}

// Gives nullopt for a value of another type. The index is not checked, so the caller must know
// that it is in range.
std::optional<std::int32_t> intAt(const RoomFrame& frame, std::size_t i) {
    const auto* value = std::get_if<std::int32_t>(&frame.values[i]);
    return value ? std::optional(*value) : std::nullopt;
}

}  // namespace

RoomFrame helloFrame() {
    RoomFrame frame = frameOf(RoomFrameKind::Hello);
    frame.text = kGameVersion;
    frame.region = kRegion;
    return frame;
}

RoomFrame joinRandomFrame() { return frameOf(RoomFrameKind::JoinRandom); }

RoomFrame createRoomFrame(std::mt19937_64& random) {
    RoomFrame frame = frameOf(RoomFrameKind::CreateRoom);
    // Two draws of 16 hex digits each, and the closing null.
    char digits[33];
    std::snprintf(digits, sizeof digits, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    frame.text = std::string("TestMap@") + digits;
    frame.max = 2;
    frame.properties = {{"KWCR0", "Test"}};
    frame.lobby = {"KWCR0"};
    return frame;
}

RoomFrame acceptFrame() {
    RoomFrame frame = frameOf(RoomFrameKind::Call);
    frame.target = RoomCallTarget::Master;
    frame.object = kAcceptanceObject;
    frame.text = kAcceptCall;
    return frame;
}

RoomFrame attackFrame(std::int64_t sentMicros, std::int32_t sender) {
    RoomFrame frame = frameOf(RoomFrameKind::Call);
    frame.target = RoomCallTarget::Others;
    frame.object = kBattlePlayerObject;
    frame.text = kAttackCall;
    // 5,000,000,000 us gives high 2 and low 705,032,704, since 2 * 2^31 + 705,032,704 is the time
    // again.
    const auto high = static_cast<std::int32_t>(sentMicros >> kLowBits);
    const auto low = static_cast<std::int32_t>(sentMicros & ((std::int64_t{1} << kLowBits) - 1));
    frame.values = {std::string("K5Q5"), std::int32_t{-1}, high, low, sender};
    return frame;
}

std::optional<std::int64_t> sentMicrosOf(const RoomFrame& frame) {
    if (frame.kind != RoomFrameKind::Call || frame.text != kAttackCall || frame.values.size() != 5) return std::nullopt;
    const auto high = intAt(frame, 2);
    const auto low = intAt(frame, 3);
    // A non-negative time never gives a negative half, and a negative low would spread its sign
    // bits over high in the join below.
    if (!high || !low || *high < 0 || *low < 0) return std::nullopt;
    return (std::int64_t{*high} << kLowBits) | *low;
}

}  // namespace kwload
