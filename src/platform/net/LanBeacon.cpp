/*
 * Converts a beacon to and from one datagram: four magic bytes, the version at offset 4, the port
 * at 5 and 6, the name length at 7 and the name from 8. Both directions rely on these offsets, so
 * a layout change must be made in encode and decode together.
 */
#include "platform/net/LanBeacon.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'K', 'W', 'B', '1'};
constexpr std::size_t kHeaderBytes = kMagic.size() + 1 + 2 + 1;

}  // namespace

std::vector<std::uint8_t> LanBeacon::encode() const {
    const std::size_t nameLength = std::min(hostName.size(), kMaxHostNameBytes);
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    // High byte first: port 47777 is sent as 0xBA, 0xA1.
    out.push_back(static_cast<std::uint8_t>(gamePort >> 8));
    out.push_back(static_cast<std::uint8_t>(gamePort & 0xFF));
    out.push_back(static_cast<std::uint8_t>(nameLength));
    out.insert(out.end(), hostName.begin(), hostName.begin() + static_cast<std::ptrdiff_t>(nameLength));
    return out;
}

std::optional<LanBeacon> LanBeacon::decode(const std::uint8_t* data, std::size_t size) {
    // The size test comes first because the later ones read the header bytes.
    if (size < kHeaderBytes || size > kMaxBytes || !std::equal(kMagic.begin(), kMagic.end(), data) ||
        data[4] != kVersion)
        return std::nullopt;
    const std::size_t nameLength = data[7];
    // The length must match exactly: a 5-byte name needs a datagram of 13 bytes.
    if (nameLength > kMaxHostNameBytes || size != kHeaderBytes + nameLength) return std::nullopt;
    LanBeacon beacon;
    beacon.gamePort = static_cast<std::uint16_t>(data[5] << 8 | data[6]);
    beacon.hostName.assign(reinterpret_cast<const char*>(data + kHeaderBytes), nameLength);
    return beacon;
}

}  // namespace engine
