// The local-network link over real loopback sockets: a host and its clients in one process, the
// frame format's limits, and peers that send rubbish or flood.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/LanFrameCodec.h"
#include "platform/net/LanTransport.h"

using namespace engine;

namespace {

// A frame written byte by byte, with the label printed when the decoder accepts it.
struct Bytes {
    const char* name;
    std::vector<std::uint8_t> frame;
};

// For messages within the limits only: value() throws when encode() refuses the message, which
// ends the test at once.
std::vector<std::uint8_t> frameOf(const LanMessage& message) { return LanFrameCodec::encode(message).value(); }

TEST(LanFrameCodec, RoundTripsStringsAndIntegersAtTheirLimits) {
    // The third string holds a zero byte, and its length of 7 is given explicitly so that the text
    // after the zero is kept. It has to survive too, so strings must travel by length and not by
    // terminator.
    const LanMessage message{
        std::string(64, 'c'),
        {std::string(), std::string(1024, 'x'), std::string("h\xC3\xA9\0llo", 7), INT32_MIN, -1, 0, INT32_MAX}};
    const auto frame = frameOf(message);
    std::string error;
    EXPECT_EQ(LanFrameCodec::decode(frame.data(), frame.size(), error), message) << error;
}

TEST(LanFrameCodec, RefusesToEncodeWhatBreaksALimit) {
    EXPECT_FALSE(LanFrameCodec::encode({"", {}}));
    EXPECT_FALSE(LanFrameCodec::encode({std::string(65, 'c'), {}}));
    EXPECT_FALSE(LanFrameCodec::encode({"say", {std::string(1025, 'x')}}));
    // Each string is within its own limit, but four of them are 4 * 1024 = 4096 bytes of text.
    // That fills 4 KB before the command name and the lengths are added.
    const std::string big(1024, 'x');
    EXPECT_FALSE(LanFrameCodec::encode({"say", {big, big, big, big}}));  // over 4 KB in all
}

TEST(LanFrameCodec, DropsMalformedFrames) {
    const auto good = frameOf({"fire", {std::string("ab"), 7}});
    auto trailing = good;
    trailing.push_back(0);
    auto longString = frameOf({"say", {std::string(1024, 'x')}});
    longString[5] = 0x04;
    longString[6] = 0x01;  // claims 1025 bytes
    // A frame is a name length, the name, an argument count and then tagged arguments. In "string
    // cut short" the name is x, one argument follows, and its string claims 5 bytes where only one
    // is present.
    const std::vector<Bytes> cases{
        {"empty", {}},
        {"no command", {0, 0}},
        {"command over 64 bytes", {65}},
        {"command cut short", {4, 'f', 'i'}},
        {"no argument count", {1, 'x'}},
        {"missing argument", {1, 'x', 1}},
        {"unknown argument type", {1, 'x', 1, 9}},
        {"integer cut short", {1, 'x', 1, LanFrameCodec::kIntegerTag, 0, 0}},
        {"string cut short", {1, 'x', 1, LanFrameCodec::kStringTag, 0, 5, 'a'}},
        {"string over 1024 bytes", longString},
        {"trailing bytes", trailing},
        {"frame over 4 KB", std::vector<std::uint8_t>(4097, 1)},
    };
    for (const Bytes& bad : cases) {
        std::string error;
        EXPECT_FALSE(LanFrameCodec::decode(bad.frame.data(), bad.frame.size(), error)) << bad.name;
        // A refusal must also give a reason.
        EXPECT_FALSE(error.empty()) << bad.name;
    }
    // Cuts a sound frame at every length from 0 to one byte short. Each cut ends inside some field
    // or before an expected one, so a length check left out of the decoder shows up here.
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::string error;
        EXPECT_FALSE(LanFrameCodec::decode(good.data(), size, error)) << "prefix of " << size;
    }
}

// A host on a free loopback port and the events each side has seen.
class LanTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 takes a free port, which the clients then read from port().
        host = LanTransport::host(0, 4);
        ASSERT_TRUE(host);
        ASSERT_NE(host->port(), 0);
    }

    // Polls until `done` holds; the deadline only stops a broken test from hanging.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            for (const LanEvent& event : host->poll()) hostEvents.push_back(event);
            // client stays null until connectClient() is called. Tests that bring their own ENet
            // peer drive it from their condition, and only the host is polled here.
            if (client)
                for (const LanEvent& event : client->poll()) clientEvents.push_back(event);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Returns the first match, or null if there is none. The pointer leads into the vector, so it
    // is good only until events are added or cleared; callers copy the peer id out of it at once.
    static const LanEvent* find(const std::vector<LanEvent>& events, LanEventType type) {
        for (const LanEvent& event : events)
            if (event.type == type) return &event;
        return nullptr;
    }

    static std::vector<LanMessage> received(const std::vector<LanEvent>& events) {
        std::vector<LanMessage> messages;
        for (const LanEvent& event : events)
            if (event.type == LanEventType::Received) messages.push_back(event.message);
        return messages;
    }

    // Connects a new client; returns the peer id the host gave it.
    std::uint32_t connectClient() {
        client = LanTransport::connect("127.0.0.1", host->port());
        EXPECT_TRUE(client);
        // Drops what an earlier client saw, so that its Connected or Disconnected event cannot
        // pass for one of the new client.
        clientEvents.clear();
        // Host events are kept across connections, so the search starts behind the older ones and
        // cannot return the id of a previous peer.
        const std::size_t before = hostEvents.size();
        // kLocalPeer serves as "none yet", since a remote peer has another id. The host's own
        // Connected event, which is among the new ones on the first call, is passed over for the
        // same reason.
        std::uint32_t peer = LanTransport::kLocalPeer;
        EXPECT_TRUE(pumpUntil([&] {
            for (std::size_t i = before; i < hostEvents.size(); ++i)
                if (hostEvents[i].type == LanEventType::Connected && hostEvents[i].peer != LanTransport::kLocalPeer)
                    peer = hostEvents[i].peer;
            // Waits for both ends: the host may know the peer before the client has seen its own
            // Connected event, and the tests go on to send from either side.
            return peer != LanTransport::kLocalPeer && find(clientEvents, LanEventType::Connected) != nullptr;
        }));
        return peer;
    }

    std::unique_ptr<LanTransport> host;
    std::unique_ptr<LanTransport> client;
    std::vector<LanEvent> hostEvents;
    std::vector<LanEvent> clientEvents;
};

TEST_F(LanTransportTest, BothSidesSeeTheConnectionAndMessagesArriveIntactAndInOrder) {
    const std::uint32_t peer = connectClient();
    // The host's own player is announced before a remote one, so the remote peer is at index 1.
    // Other tests rely on this when they wait for two host events.
    ASSERT_EQ(hostEvents[0].type, LanEventType::Connected);
    EXPECT_EQ(hostEvents[0].peer, LanTransport::kLocalPeer);  // the host's own player
    ASSERT_EQ(hostEvents[1].type, LanEventType::Connected);
    EXPECT_NE(peer, LanTransport::kLocalPeer);
    const std::uint32_t hostPeer = find(clientEvents, LanEventType::Connected)->peer;

    // Carries the longest string, an empty one and both ends of the integer range, so the limits
    // are met on a real link and not just in the codec.
    const LanMessage first{"place", {std::string(1024, 'u'), INT32_MIN, INT32_MAX, std::string()}};
    const LanMessage second{"fire", {3, -4}};
    ASSERT_TRUE(client->send(hostPeer, first));
    ASSERT_TRUE(client->send(hostPeer, second));
    ASSERT_TRUE(host->send(peer, second));
    ASSERT_TRUE(pumpUntil([&] { return received(hostEvents).size() == 2 && received(clientEvents).size() == 1; }));
    EXPECT_EQ(received(hostEvents), (std::vector<LanMessage>{first, second}));
    EXPECT_EQ(received(clientEvents), std::vector<LanMessage>{second});
    EXPECT_EQ(hostEvents.back().peer, peer);
}

TEST_F(LanTransportTest, TheHostReachesItsOwnPlayerWithoutASocket) {
    // The message is sent before the first poll, yet that poll must give the Connected event first
    // and the message second. No waiting is needed because nothing crosses a socket.
    ASSERT_TRUE(host->send(LanTransport::kLocalPeer, {"hello", {1}}));
    const auto events = host->poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, LanEventType::Received);
    EXPECT_EQ(events[1].peer, LanTransport::kLocalPeer);
    EXPECT_EQ(events[1].message, (LanMessage{"hello", {1}}));
}

TEST_F(LanTransportTest, RefusesUnknownPeersAndOversizeMessages) {
    const std::uint32_t peer = connectClient();
    // An id the host never gave out is refused by the return value, with no event to wait for.
    EXPECT_FALSE(host->send(peer + 100, {"x", {}}));
    EXPECT_FALSE(host->send(peer, {"x", {std::string(1025, 'x')}}));
}

TEST_F(LanTransportTest, EitherSideNoticesADisconnect) {
    const std::uint32_t peer = connectClient();
    client->disconnect(find(clientEvents, LanEventType::Connected)->peer);
    ASSERT_TRUE(pumpUntil([&] { return find(hostEvents, LanEventType::Disconnected) != nullptr; }));
    EXPECT_EQ(find(hostEvents, LanEventType::Disconnected)->peer, peer);
    // Once the disconnect has been reported, the id is no longer valid for sending.
    EXPECT_FALSE(host->send(peer, {"x", {}}));

    const std::uint32_t again = connectClient();
    host->disconnect(again);
    // hostEvents still holds the first disconnect, so this half looks at the client's events
    // alone. connectClient() has cleared them and waited for Connected, so back() has an element.
    ASSERT_TRUE(pumpUntil([&] { return clientEvents.back().type == LanEventType::Disconnected; }));
}

TEST_F(LanTransportTest, DropsAFloodingPeer) {
    const std::uint32_t peer = connectClient();
    const std::uint32_t hostPeer = find(clientEvents, LanEventType::Connected)->peer;
    // The sender is not held back: every send succeeds, also those past the limit, because it is
    // the receiving host that counts. Nothing is polled in between, so the messages go out as one
    // burst.
    for (int i = 0; i < LanTransport::kMaxMessagesPerSecond + 50; ++i)
        ASSERT_TRUE(client->send(hostPeer, {"spam", {i}}));
    ASSERT_TRUE(pumpUntil([&] {
        return find(hostEvents, LanEventType::Disconnected) && find(clientEvents, LanEventType::Disconnected);
    }));
    EXPECT_EQ(find(hostEvents, LanEventType::Disconnected)->peer, peer);
    // Messages up to the limit may still be delivered before the drop, but none beyond it.
    EXPECT_LE(received(hostEvents).size(), static_cast<std::size_t>(LanTransport::kMaxMessagesPerSecond));
}

// A client that vanishes without a word (its process died, its cable was pulled) is noticed by the
// time-out alone; ENet's default would wait far past the deadline of pumpUntil.
TEST_F(LanTransportTest, NoticesAPeerThatFallsSilent) {
    ASSERT_EQ(enet_initialize(), 0);
    // Uses ENet directly, since the test needs a peer that can vanish without saying goodbye. The
    // null address makes it a client that accepts no connections, with room for one peer and one
    // channel.
    ENetHost* raw = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = host->port();
    enet_host_connect(raw, &address, 1, 0);
    ASSERT_TRUE(pumpUntil([&] {
        ENetEvent event{};
        // ENet makes progress only while it is serviced, so the handshake is driven from this
        // condition. The events themselves are not needed.
        while (enet_host_service(raw, &event, 0) > 0) {}
        // Two events are the host's own player and this peer, so the host has accepted the
        // connection before the peer goes away.
        return hostEvents.size() >= 2;
    }));
    enet_host_destroy(raw);  // resets its peers without telling the host
    enet_deinitialize();
    // The raw peer no longer exists, so this polls the host alone until its time-out expires.
    EXPECT_TRUE(pumpUntil([&] { return find(hostEvents, LanEventType::Disconnected) != nullptr; }));
}

// A peer that speaks ENet but not our frames: its rubbish is dropped, its good frames still count.
TEST_F(LanTransportTest, DropsAMalformedFrameAndKeepsThePeer) {
    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* raw = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = host->port();
    ENetPeer* link = enet_host_connect(raw, &address, 1, 0);
    bool connected = false;
    ASSERT_TRUE(pumpUntil([&] {
        // The connection has to be up on this side too before anything is sent, hence the flag
        // beside the count of host events.
        ENetEvent event{};
        while (enet_host_service(raw, &event, 0) > 0) connected = connected || event.type == ENET_EVENT_TYPE_CONNECT;
        return connected && hostEvents.size() >= 2;
    }));
    // The first byte claims a command name of 200 bytes, which is over the limit of 64 and more
    // than the single byte that follows.
    const std::vector<std::uint8_t> rubbish{200, 'x'};
    const auto good = frameOf({"ok", {5}});
    // Both frames go reliably over the same channel, so ENet delivers them in this order. When the
    // good one has arrived, the rubbish has already been handled.
    for (const auto* frame : {&rubbish, &good})
        enet_peer_send(link, 0, enet_packet_create(frame->data(), frame->size(), ENET_PACKET_FLAG_RELIABLE));
    // Sends the queued packets now, because this peer is not serviced again while the host is
    // being polled.
    enet_host_flush(raw);
    ASSERT_TRUE(pumpUntil([&] { return !received(hostEvents).empty(); }));
    EXPECT_EQ(received(hostEvents), (std::vector<LanMessage>{{"ok", {5}}}));
    EXPECT_FALSE(find(hostEvents, LanEventType::Disconnected));
    // Tells the host and resets the link at once, without an event to wait for, so the raw host
    // can be destroyed directly after.
    enet_peer_disconnect_now(link, 0);
    enet_host_destroy(raw);
    enet_deinitialize();
}

}  // namespace
