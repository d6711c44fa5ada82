// Addresses as a player types them: what joins and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/LanAddress.h"

using engine::LanHostPort;
using engine::parseHostAndPort;

TEST(LanAddressTest, TypedAddressesParseOrAreRefused) {
    struct Case {
        const char* text;
        // nullopt marks text that must be refused. An IPv6 address may stand bare, but a port can
        // follow it only after brackets, which are stripped from the expected host.
        std::optional<LanHostPort> expected;
    };
    const Case cases[] = {
        {"10.0.0.1", LanHostPort{"10.0.0.1", 47778}},
        {"127.0.0.1:5000", LanHostPort{"127.0.0.1", 5000}},
        {"192.168.1.20:65535", LanHostPort{"192.168.1.20", 65535}},
        {"game-box.local", LanHostPort{"game-box.local", 47778}},
        {"localhost:1", LanHostPort{"localhost", 1}},
        {"::1", LanHostPort{"::1", 47778}},
        {"[::1]:6000", LanHostPort{"::1", 6000}},
        {"[fe80::1]", LanHostPort{"fe80::1", 47778}},
        {"", std::nullopt},
        {"10.0.0.1:", std::nullopt},
        {"10.0.0.1:0", std::nullopt},
        {"10.0.0.1:65536", std::nullopt},
        {"10.0.0.1:12ab", std::nullopt},
        {"10.0.0.1:+80", std::nullopt},
        {"host name", std::nullopt},
        {"-lead.example", std::nullopt},
        {"a..b", std::nullopt},
        {"x;rm -rf", std::nullopt},
        {"[::1", std::nullopt},
        {"[10.0.0.1]:80", std::nullopt},
        {"[::1]x", std::nullopt},
        {"1:2:3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHostAndPort(c.text, 47778), c.expected) << c.text;
}
