// Frames and beacons come from another device on the network, which is not trusted: any bytes
// must decode or be refused without fault, and whatever decodes must encode back to the very
// same bytes (a frame or beacon that read differently on the two sides would desynchronise them).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/net/LanBeacon.h"
#include "platform/net/LanFrameCodec.h"

namespace {

bool sameBytes(const std::vector<std::uint8_t>& encoded, const uint8_t* data, size_t size) {
    return encoded.size() == size && std::equal(encoded.begin(), encoded.end(), data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    if (const auto message = engine::LanFrameCodec::decode(data, size, error)) {
        const auto encoded = engine::LanFrameCodec::encode(*message);
        if (!encoded || !sameBytes(*encoded, data, size)) std::abort();
    }
    if (const auto beacon = engine::LanBeacon::decode(data, size))
        if (!sameBytes(beacon->encode(), data, size)) std::abort();
    return 0;
}
