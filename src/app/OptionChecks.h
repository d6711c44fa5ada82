#pragma once
// A check of option values that says what was expected and what was given. CLI11's own range
// checks let nan through and word a word poorly ("not in range" for 'abc').
#include <charconv>
#include <sstream>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "platform/net/LanAddress.h"

namespace optionChecks {

// A number from min to max, written plainly (no sign, no spaces); nan, inf and values too large
// for Number are refused with "expected <what> from <min> to <max>, got '<text>'".
template <class Number>
CLI::Validator within(Number min, Number max, const std::string& what) {
    std::ostringstream from, range;
    from << what << " from " << min << " to " << max;
    range << min << ".." << max;
    return CLI::Validator(
        [min, max, expected = from.str()](std::string& text) {
            Number value{};
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            const bool ok = error == std::errc() && stop == end && value >= min && value <= max;
            return ok ? std::string() : "expected " + expected + ", got '" + text + "'";
        },
        range.str());
}

// "host", "host:port", "[v6]" or "[v6]:port": a host name or an IP literal, a port 1-65535.
inline CLI::Validator hostAndPort() {
    return CLI::Validator(
        [](std::string& text) {
            if (engine::parseHostAndPort(text, 1)) return std::string();
            return "expected HOST[:PORT] (a host name, an IPv4 address or a bracketed IPv6 address, and a port "
                   "from 1 to 65535), got '" +
                   text + "'";
        },
        "HOST[:PORT]");
}

// A dotted IPv4 address, such as 192.168.1.255.
inline CLI::Validator dottedIPv4() {
    return CLI::Validator(
        [](std::string& text) {
            const bool ok = engine::isIpLiteral(text) && text.find(':') == std::string::npos;
            return ok ? std::string() : "expected a dotted IPv4 address such as 192.168.1.255, got '" + text + "'";
        },
        "IPv4");
}

}  // namespace optionChecks
