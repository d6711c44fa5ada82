// The room hub without sockets: the rate limit over time, the bound of kept calls, seats handed out
// by a directory that answers late, and tickets to and from other nodes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kwrooms/InMemoryDirectory.h"
#include "kwrooms/RoomHub.h"
#include "support/RoomTestClient.h"

using engine::RoomCallTarget;
using engine::RoomFrame;
using engine::RoomFrameCodec;
using engine::RoomFrameKind;
using kwrooms::ConnectionId;
using test::roomCall;
using test::roomFrame;

namespace {

class RecordingSink : public kwrooms::HubSink {
public:
    std::map<ConnectionId, std::vector<RoomFrame>> frames;
    std::set<ConnectionId> closed;

    void send(ConnectionId id, const kwrooms::SharedBytes& bytes) override {
        std::string error;
        const auto frame = RoomFrameCodec::decode(bytes->data(), bytes->size(), error);
        ASSERT_TRUE(frame) << error;
        frames[id].push_back(*frame);
    }
    void close(ConnectionId id, const std::string&) override { closed.insert(id); }
    std::vector<RoomFrameKind> kinds(ConnectionId id) {
        std::vector<RoomFrameKind> out;
        for (const RoomFrame& f : frames[id]) out.push_back(f.kind);
        return out;
    }
};

// A directory whose random joins answer when the test says, and which knows one other node.
class SlowDirectory : public kwrooms::InMemoryDirectory {
public:
    SlowDirectory() : InMemoryDirectory("127.0.0.1:1") {}
    std::vector<std::function<void()>> pending;
    std::vector<std::pair<std::string, int>> offers;
    std::optional<kwrooms::RoomAddress> remote;  // when set, every random join finds this room

    void offer(const std::string& pool, const std::string& room, int freeSeats) override {
        offers.emplace_back(room, freeSeats);
        InMemoryDirectory::offer(pool, room, freeSeats);
    }
    void takeSeat(const std::string& pool, std::function<void(std::optional<kwrooms::RoomAddress>)> done) override {
        if (remote) return done(remote);
        pending.emplace_back([this, pool, done] { InMemoryDirectory::takeSeat(pool, done); });
    }
    std::string ticketFor(const kwrooms::RoomAddress& address) override { return "ticket:" + address.room; }
    std::optional<std::string> roomOfTicket(const std::string& ticket) override {
        if (ticket.rfind("ticket:", 0) != 0) return std::nullopt;
        return ticket.substr(7);
    }
};

class KwroomsHubTest : public ::testing::Test {
protected:
    double clock = 100.0;
    RecordingSink sink;
    SlowDirectory directory;
    kwrooms::RoomHub hub{directory, sink, kwrooms::HubOptions{120.0, 240.0, 4, [this] { return clock; }}};

    void frame(ConnectionId id, const RoomFrame& f) {
        const auto bytes = RoomFrameCodec::encode(f);
        ASSERT_TRUE(bytes);
        hub.onFrame(id, bytes->data(), bytes->size());
    }
    void hello(ConnectionId id, const std::string& ticket = "") {
        hub.onOpen(id);
        RoomFrame f = roomFrame(RoomFrameKind::Hello);
        f.text = "1.0a";
        f.region = "eu";
        f.ticket = ticket;
        frame(id, f);
    }
    void create(ConnectionId id, const std::string& name) {
        RoomFrame f = roomFrame(RoomFrameKind::CreateRoom);
        f.text = name;
        f.max = 2;
        frame(id, f);
    }
};

// The game sends some calls every frame: a sustained 120 a second passes, above that is a flood.
TEST_F(KwroomsHubTest, TheRateLimitAllowsTheGamesPaceAndClosesAFlood) {
    struct Case {
        double perSecond;
        bool closes;
    };
    ConnectionId id = 1;
    for (const Case& c : {Case{120.0, false}, Case{60.0, false}, Case{200.0, true}}) {
        SCOPED_TRACE(c.perSecond);
        hello(++id);
        for (int i = 0; i < static_cast<int>(c.perSecond * 30) && !sink.closed.count(id); ++i) {
            clock += 1.0 / c.perSecond;
            frame(id, roomFrame(RoomFrameKind::Leave));
        }
        EXPECT_EQ(sink.closed.count(id) == 1, c.closes);
    }
    // A burst on top of the pace is fine.
    hello(++id);
    for (int i = 0; i < 230; ++i) frame(id, roomFrame(RoomFrameKind::Leave));
    EXPECT_EQ(sink.closed.count(id), 0u);
}

// Any client may name a region and version of its own; none of them outlives its last user.
TEST_F(KwroomsHubTest, PoolsLastAsLongAsTheirClientsAndRooms) {
    for (ConnectionId id = 1; id <= 50; ++id) {
        hub.onOpen(id);
        RoomFrame f = roomFrame(RoomFrameKind::Hello);
        f.text = "v" + std::to_string(id % 10);
        f.region = "eu";
        frame(id, f);
    }
    create(1, "r");
    EXPECT_EQ(hub.poolCount(), 10u);
    for (ConnectionId id = 2; id <= 50; ++id) hub.onClose(id);
    EXPECT_EQ(hub.poolCount(), 1u);  // the room's and its creator's
    hub.onClose(1);
    EXPECT_EQ(hub.poolCount(), 0u);
    // A pool number given back serves again.
    hello(60);
    hello(61);
    create(60, "again");
    frame(61, roomFrame(RoomFrameKind::JoinRandom));
    for (auto& run : directory.pending) run();
    EXPECT_EQ(sink.frames[61].back().kind, RoomFrameKind::Joined);
}

TEST_F(KwroomsHubTest, ARoomKeepsOnlyItsNewestBufferedCalls) {
    hello(1);
    create(1, "r");
    for (int i = 0; i < 6; ++i)
        frame(1, roomCall(3, "RpcSendPlayerInfo", RoomCallTarget::OthersBuffered,
                          {std::string("m"), std::string("n"), i}));
    hello(2);
    frame(2, roomFrame(RoomFrameKind::JoinRandom));
    for (auto& run : directory.pending) run();
    std::vector<std::int32_t> kept;
    for (const RoomFrame& f : sink.frames[2])
        if (f.kind == RoomFrameKind::Call) kept.push_back(std::get<std::int32_t>(f.values[2]));
    EXPECT_EQ(kept, (std::vector<std::int32_t>{2, 3, 4, 5}));
}

// A seat the directory hands out after its asker has left goes back to the directory.
TEST_F(KwroomsHubTest, ALateSeatForAGoneAskerIsOfferedAgain) {
    hello(1);
    create(1, "r");
    hello(2);
    frame(2, roomFrame(RoomFrameKind::JoinRandom));
    frame(2, roomFrame(RoomFrameKind::Leave));
    hello(3);
    frame(3, roomFrame(RoomFrameKind::JoinRandom));
    hub.onClose(3);
    for (auto& run : directory.pending) run();
    directory.pending.clear();
    EXPECT_EQ(directory.offers.back(), (std::pair<std::string, int>{"r", 1}));
    EXPECT_EQ(sink.kinds(2), (std::vector<RoomFrameKind>{RoomFrameKind::Welcome, RoomFrameKind::Left}));
    hello(4);
    frame(4, roomFrame(RoomFrameKind::JoinRandom));
    for (auto& run : directory.pending) run();
    EXPECT_EQ(sink.frames[4].back().kind, RoomFrameKind::Joined);
}

TEST_F(KwroomsHubTest, ARoomOnAnotherNodeIsReachedWithATicket) {
    hello(1);
    directory.remote = kwrooms::RoomAddress{"127.0.0.1:2", "far"};
    frame(1, roomFrame(RoomFrameKind::JoinRandom));
    const RoomFrame& redirect = sink.frames[1].back();
    ASSERT_EQ(redirect.kind, RoomFrameKind::Redirect);
    EXPECT_EQ(redirect.text, "127.0.0.1:2");
    EXPECT_EQ(redirect.ticket, "ticket:far");

    // Arriving here with a ticket of a room of this node: seated at once.
    hello(2);
    create(2, "near");
    hello(3, "ticket:near");
    EXPECT_EQ(sink.kinds(3), (std::vector<RoomFrameKind>{RoomFrameKind::Welcome, RoomFrameKind::Joined}));
    EXPECT_EQ(sink.frames[2].back().kind, RoomFrameKind::ActorJoined);
    // A forged ticket, or one for a full room, is refused.
    ConnectionId id = 4;
    for (const char* ticket : {"forged", "ticket:near", "ticket:gone"}) {
        SCOPED_TRACE(ticket);
        hello(++id, ticket);
        EXPECT_EQ(sink.kinds(id), (std::vector<RoomFrameKind>{RoomFrameKind::Error}));
        EXPECT_EQ(sink.closed.count(id), 1u);
    }
}

}  // namespace
