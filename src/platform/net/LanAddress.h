#pragma once
// Host addresses as a player types them or discovery reports them.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct LanHostPort {
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const LanHostPort&) const = default;
};

// A dotted IPv4 or an IPv6 literal (no brackets, no zone).
bool isIpLiteral(const std::string& text);
// A host name made of letters, digits, "-" and "." labels (at most 253 characters), or an IP literal.
bool isHostName(const std::string& text);
// "host", "host:port", "[v6]" or "[v6]:port" (a bare IPv6 literal too); the port 1-65535, and
// `defaultPort` when absent. nullopt for anything else.
std::optional<LanHostPort> parseHostAndPort(const std::string& text, std::uint16_t defaultPort);

}  // namespace engine
