// What the other device of a local-network battle sends is checked for form before the battle
// sees it, and discovery keeps only a real host address.
#include <gtest/gtest.h>

#include <string>

#include "network/DiscoveryBroadcaster.h"
#include "network/NetMessageCheck.h"
#include "support/Harness.h"

using engine::LanArguments;

// Each row pairs a message with whether its form is acceptable; problem returns an empty optional
// when it finds nothing wrong.
TEST(LanMessagesTest, MessagesOfTheWrongFormAreRefused) {
    struct Case {
        const char* name;
        LanArguments arguments;
        bool usable;
    };
    const std::string id = "q1W2e3R4t5Y6u7I8o9P0aS";
    // An argument's type is part of its form, so texts are written as std::string and numbers as
    // plain integers: a rank of 3 passes and "3" does not. An empty nickname is accepted but an
    // empty id is not. The last three rows have no arguments, just like the valid RpcSendRevenge,
    // so only their names can get them refused.
    const Case cases[] = {
        {"CmdSendPlayerInfo", {id, std::string("Ann"), 3}, true},
        {"RpcSendPlayerInfo", {id, std::string(""), 0}, true},
        {"RpcSendPlayerInfo", {id, std::string("Ann")}, false},                     // a field short
        {"RpcSendPlayerInfo", {id, std::string("Ann"), std::string("3")}, false},   // rank as text
        {"RpcSendPlayerInfo", {std::string(""), std::string("Ann"), 3}, false},     // no id
        {"RpcSendPlayerInfo", {std::string("a=b"), std::string("Ann"), 3}, false},  // not Base64
        {"RpcSendPlayerInfo", {id, std::string("bell\a"), 3}, false},               // control character
        {"RpcSendPlayerInfo", {id, std::string(65, 'x'), 3}, false},                // nickname too long
        {"RpcWhoBegins", {std::string("playerTwo")}, true},
        {"RpcWhoBegins", {7}, false},
        {"RpcSendUnitPlacement",
         {id, std::string("TANK_2d|RL_2d"), std::string("R2C3|R4C3"), std::string("0|1")},
         true},
        {"RpcSendUnitPlacement", {id, std::string("TANK_2d"), std::string("R2C3; drop")}, false},
        {"RpcSendUnitPlacement", {id, std::string("TANK_2d"), std::string("R2 C3"), std::string("0")}, false},
        {"RpcSendUnitPlacement", {id, std::string(300, 'A'), std::string("R2C3"), std::string("0")}, false},
        {"RpcSendAttackCell", {std::string("K3Q5"), -1, 0, 1, 2}, true},
        {"RpcSendAttackCell", {std::string("K3Q5"), -1, 0, 1}, false},
        {"RpcSendAttackCell", {std::string("K3Q5"), std::string("-1"), 0, 1, 2}, false},
        {"RpcSendAttackCell", {std::string(""), -1, 0, 1, 2}, false},
        {"RpcSendAttackCell", {std::string("K3Q5/../x"), -1, 0, 1, 2}, false},
        {"RpcSendRevenge", {}, true},
        {"RpcAccepRevenge", {1}, false},
        {"RpcSendSomething", {}, false},
        {"Rpc", {}, false},
        {"SendRevenge", {}, false},
    };
    // The loop variable must stay a reference: its distance from the start of the array is the row
    // number in the failure message, 0 for the first row, and a copy would have an unrelated
    // address.
    for (const Case& c : cases)
        EXPECT_EQ(!net_message::problem(c.name, c.arguments).has_value(), c.usable)
            << c.name << " case " << (&c - cases);
}

TEST(LanMessagesTest, DiscoveryKeepsTheSendersAddressWhenItIsOne) {
    test::Harness h(test::withoutGameScenes());
    // The scope is entered before the object is created, so that it belongs to this harness, and
    // held to the end of the test.
    auto scope = h.enter();
    auto& discovery = engine::createGameObject("ClientBroadcaster").addComponent<DiscoveryBroadcaster>();
    discovery.OnReceivedBroadcast("garbage", "");
    // This is checked before any good address arrives, while the flag can still show that the bad
    // one was ignored.
    EXPECT_FALSE(discovery.serverIpAddressIsSet);
    discovery.OnReceivedBroadcast("::ffff:192.168.1.20", "");
    // The IPv4-mapped prefix is cut off, leaving the plain dotted address.
    EXPECT_EQ(discovery.serverIpAddressIs, "192.168.1.20");
    // Short addresses are real hosts too.
    discovery.OnReceivedBroadcast("10.0.0.1", "");
    // A later sender replaces the earlier one.
    EXPECT_EQ(discovery.serverIpAddressIs, "10.0.0.1");
    discovery.OnReceivedBroadcast("fe80::1", "");
    // A genuine IPv6 address has no such prefix and is kept whole.
    EXPECT_EQ(discovery.serverIpAddressIs, "fe80::1");
    EXPECT_TRUE(discovery.serverIpAddressIsSet);
}
