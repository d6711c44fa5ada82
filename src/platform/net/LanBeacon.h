#pragma once
// The announcement a local-network host broadcasts so that clients find it (docs/lan-protocol.md).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LanBeacon {
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::size_t kMaxHostNameBytes = 32;
    static constexpr std::size_t kMaxBytes = 4 + 1 + 2 + 1 + kMaxHostNameBytes;

    std::uint16_t gamePort = 0;
    std::string hostName;  // cut to kMaxHostNameBytes when encoded

    std::vector<std::uint8_t> encode() const;
    // nullopt for anything that is not a whole beacon of our magic and version.
    static std::optional<LanBeacon> decode(const std::uint8_t* data, std::size_t size);

    bool operator==(const LanBeacon&) const = default;
};

}  // namespace engine
