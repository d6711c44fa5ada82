#pragma once
// The bytes of a LanMessage on the wire (docs/lan-protocol.md). Decoding trusts nothing: a frame
// from another machine may be truncated, oversize or made up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/LanMessage.h"

namespace engine {

class LanFrameCodec {
public:
    static constexpr std::size_t kMaxCommandBytes = 64;
    static constexpr std::size_t kMaxStringBytes = 1024;
    static constexpr std::size_t kMaxFrameBytes = 4096;
    static constexpr std::uint8_t kStringTag = 0;
    static constexpr std::uint8_t kIntegerTag = 1;

    // nullopt when the message breaks a limit, so nothing is sent that the other side would drop.
    static std::optional<std::vector<std::uint8_t>> encode(const LanMessage& message);
    // nullopt with the reason in `error` when the frame is not a well-formed message.
    static std::optional<LanMessage> decode(const std::uint8_t* data, std::size_t size, std::string& error);
};

}  // namespace engine
