#pragma once
// Where the shared Redis listens, from the "host:port" of the command line.
#include <cstdint>
#include <optional>
#include <string>

namespace kwrooms {

struct RedisEndpoint {
    std::string host;
    std::uint16_t port = 0;

    // nullopt unless the text is a non-empty host, a colon and a port 1..65535.
    static std::optional<RedisEndpoint> parse(const std::string& text);
    std::string text() const { return host + ":" + std::to_string(port); }
};

}  // namespace kwrooms
