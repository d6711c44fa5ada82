/*
 * Splits at the last colon, so "::1:6379" gives host "::1" and port 6379.
 */
#include "kwrooms/redis/RedisEndpoint.h"

#include <algorithm>
#include <cctype>

namespace kwrooms {

std::optional<RedisEndpoint> RedisEndpoint::parse(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    // The distance to the end counts the colon, so 6 allows five digits at most; std::stoul below
    // therefore gets one to five digits and cannot overflow.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || text.size() - colon > 6)
        return std::nullopt;
    const std::string digits = text.substr(colon + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    const unsigned long port = std::stoul(digits);
    if (port == 0 || port > 65535) return std::nullopt;
    return RedisEndpoint{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

}  // namespace kwrooms
