// Frames reach the room service from anyone on the network: any bytes decode or are refused
// without fault, and what decodes encodes to a frame that decodes to the same frame again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rooms/RoomFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto frame = engine::RoomFrameCodec::decode(data, size, error);
    if (!frame) return 0;
    const auto bytes = engine::RoomFrameCodec::encode(*frame);
    if (!bytes) std::abort();
    const auto again = engine::RoomFrameCodec::decode(bytes->data(), bytes->size(), error);
    if (!again || !(*again == *frame)) std::abort();
    return 0;
}
