#pragma once
// The names a frame's kinds and call targets have on the wire, and the fields of each kind.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/rooms/RoomFrame.h"

namespace engine::room_frame_names {

std::string_view kindName(RoomFrameKind kind);
std::optional<RoomFrameKind> kindNamed(std::string_view name);
std::string_view targetName(RoomCallTarget target);
std::optional<RoomCallTarget> targetNamed(std::string_view name);
// The fields a kind carries besides "k"; nothing else may be there.
std::span<const std::string_view> fieldsOf(RoomFrameKind kind);
// The kind's one text field and its limit; an empty name for none.
std::pair<std::string_view, std::size_t> textFieldOf(RoomFrameKind kind);
inline constexpr std::size_t kMaxActors = 8;

}  // namespace engine::room_frame_names
