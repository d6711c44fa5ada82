/*
 * Checks typed or reported addresses by their text alone, without resolving names.
 * parseHostAndPort splits the text by its brackets and colons, has the host part checked by
 * isIpLiteral or isHostName, and leaves the port to withPort. A failed check gives nullopt rather
 * than a partly filled result.
 */
#include "platform/net/LanAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

bool isLabelChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }

std::optional<std::uint16_t> parsePort(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters, as in "80a"; the range test refuses "70000", which
    // passes the length check.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<LanHostPort> withPort(std::string host, const std::string& portText, std::uint16_t defaultPort) {
    if (portText.empty()) return LanHostPort{std::move(host), defaultPort};
    const auto port = parsePort(portText);
    if (!port) return std::nullopt;
    return LanHostPort{std::move(host), *port};
}

}  // namespace

bool isIpLiteral(const std::string& text) {
    // Sixteen bytes hold an IPv6 address, the larger of the two results inet_pton writes here.
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

bool isHostName(const std::string& text) {
    if (isIpLiteral(text)) return true;
    // Refusing a dot at either end rules out an empty first or last label; the loop catches empty
    // ones between, as in "a..b".
    if (text.empty() || text.size() > 253 || text.front() == '.' || text.back() == '.') return false;
    std::size_t labelLength = 0;
    for (const char c : text) {
        if (c == '.') {
            if (labelLength == 0) return false;
            labelLength = 0;
        } else if (!isLabelChar(c) || ++labelLength > 63) {
            return false;
        }
    }
    return text.front() != '-';
}

std::optional<LanHostPort> parseHostAndPort(const std::string& text, std::uint16_t defaultPort) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) return std::nullopt;
        std::string host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (host.find(':') == std::string::npos || !isIpLiteral(host)) return std::nullopt;
        if (!rest.empty() && rest.front() != ':') return std::nullopt;
        return withPort(std::move(host), rest.empty() ? rest : rest.substr(1), defaultPort);
    }
    // With several colons a port cannot be told from the address, so "fe80::1:7000" is taken whole
    // as the host, with the default port.
    if (std::count(text.begin(), text.end(), ':') > 1)
        return isIpLiteral(text) ? std::optional<LanHostPort>(LanHostPort{text, defaultPort}) : std::nullopt;
    const std::size_t colon = text.find(':');
    std::string host = text.substr(0, colon);
    if (!isHostName(host)) return std::nullopt;
    if (colon == std::string::npos) return LanHostPort{std::move(host), defaultPort};
    const std::string portText = text.substr(colon + 1);
    // withPort would read an empty port as an absent one, so "host:" has to be refused before the
    // call.
    if (portText.empty()) return std::nullopt;
    return withPort(std::move(host), portText, defaultPort);
}

}  // namespace engine
