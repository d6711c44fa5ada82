#pragma once
// Calls and states are most of the frames on the wire, so they are read straight from the
// MessagePack parser's events into a frame, without building a tree first. The reader accepts
// only a frame it is sure of, checked as strictly as RoomFrameCodec's tree reader checks it;
// anything else (another kind, a field out of place, a value it does not take) is left to that
// reader, which also finds the reason to give.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/rooms/RoomFrame.h"

namespace engine {

class RoomRelayedFrameReader {
public:
    // The call or state in `data`; nullopt for anything the tree reader must look at.
    static std::optional<RoomFrame> read(const std::uint8_t* data, std::size_t size);
};

}  // namespace engine
