#pragma once
// The frames the node relays most, calls and states with the sender's actor set, written straight
// as MessagePack into one buffer: no intermediate tree and no allocation per field. Their bytes
// decode with RoomFrameCodec to the same frame; other kinds go through the codec.
#include "kwrooms/HubSink.h"
#include "platform/rooms/RoomFrame.h"

namespace kwrooms {

class RelayFrameWriter {
public:
    // nullptr when the frame breaks a limit of the codec, so nothing goes out that a client would refuse.
    static SharedBytes write(const engine::RoomFrame& frame);
};

}  // namespace kwrooms
