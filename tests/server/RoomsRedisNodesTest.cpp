// Two kwrooms processes sharing a redis-server of the test's own: a client on one node finds the
// room of a client on the other, is redirected there with a ticket, and the two play a battle's
// calls through that node.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rooms/RoomFrame.h"
#include "support/ChildProcess.h"
#include "support/FreePort.h"
#include "support/KwroomsProcess.h"
#include "support/RedisProcess.h"
#include "support/RoomTestClient.h"
#include "support/TempFolder.h"

namespace {

using engine::RoomCallTarget;
using engine::RoomFrame;
using engine::RoomFrameKind;
using engine::RoomValue;
using test::RoomTestClient;

// Starts two real kwrooms processes on one Redis and follows a player from a search on one node to
// a seat on the other. Each SharingNode gets the same key through its environment, so a ticket
// issued by one is accepted by the other, and its log file shows how far it has come. SetUp()
// waits until both nodes share their rooms; only then may client() connect. After the redirect,
// relayed() sends calls in both directions and compares what arrives.
constexpr const char* kKey = "a key the two test nodes share, 0123456789";

// A kwrooms node of the shared directory, addressed as clients reach it.
class SharingNode {
public:
    SharingNode(const std::string& redis, const test::TempFolder& folder, const std::string& name)
        : port_(test::freeTcpPort()) {
        process_ = std::make_unique<test::ChildProcess>(
            KWROOMS_PATH,
            std::vector<std::string>{"--port", std::to_string(port_), "--node", address(), "--redis", redis},
            (folder.path() / (name + ".log")).string(),
            std::vector<std::string>{std::string("KWROOMS_TICKET_KEY=") + kKey});
    }
    std::uint16_t port() const { return port_; }
    // Given to the process as --node, and the same string is expected back in a redirect.
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string log() const { return process_->output(); }
    // Listening, and its rooms in Redis.
    bool sharing() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both signs are needed: the log line shows that the rooms are shared, the connection
        // attempt that clients can get in. The log is read afresh on each pass.
        while (log().find("kwrooms: sharing rooms through Redis") == std::string::npos ||
               !test::acceptsConnections(port_)) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    // Declared before process_ because the constructor builds the command line from it.
    std::uint16_t port_;
    std::unique_ptr<test::ChildProcess> process_;
};

class RoomsRedisNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Redis is checked first, so its failure is not mistaken for that of a node. The processes
        // were already started as members, and a failed assertion here skips the test body.
        ASSERT_TRUE(redis.ready()) << redis.log();
        ASSERT_TRUE(one.sharing()) << one.log();
        ASSERT_TRUE(two.sharing()) << two.log();
    }
    static std::unique_ptr<RoomTestClient> client(const SharingNode& node, const std::string& ticket = "") {
        auto c = std::make_unique<RoomTestClient>(node.port());
        EXPECT_TRUE(c->connected());
        // hello() returns the client's actor number, or 0 when the node turns it away, as the
        // replayed ticket at the end shows.
        EXPECT_NE(c->hello("eu", "1.0a", ticket), 0);
        return c;
    }
    // A call from `from`, as `to` receives it.
    static void relayed(RoomTestClient& from, RoomTestClient& to, const std::string& name,
                        const std::vector<RoomValue>& args) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(from.send(test::roomCall(3, name, RoomCallTarget::Others, args)));
        const auto got = to.receive(RoomFrameKind::Call);
        // A failed assertion leaves only this helper, so the test goes on with its next call.
        ASSERT_TRUE(got);
        // The receiver has to learn who called, while the object, name and values arrive as they
        // were sent.
        EXPECT_EQ(got->actor, from.actor());
        EXPECT_EQ(got->object, 3);
        EXPECT_EQ(got->text, name);
        EXPECT_EQ(got->values, args);
    }

    // The order counts: the nodes use the folder and Redis, so they are created after both and
    // stopped before either goes away.
    test::TempFolder folder{"kw-rooms-nodes"};
    test::RedisProcess redis;
    SharingNode one{redis.address(), folder, "one"};
    SharingNode two{redis.address(), folder, "two"};
};

TEST_F(RoomsRedisNodesTest, ClientsOfTwoNodesMeetThroughARedirectAndPlayABattle) {
    auto a = client(one);
    ASSERT_TRUE(a->createRoom("TestMap@0123456789abcdef0123456789abcdef"));

    // B, on the other node, searches until node one's offer is in Redis.
    auto seeker = client(two);
    std::optional<RoomFrame> found;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Only a failed search is repeated; a redirect, another frame or a missing reply ends the
    // loop. After 5 s the last failure is kept, and the check of its kind below reports it.
    do {
        found = seeker->joinRandom();
    } while (found && found->kind == RoomFrameKind::JoinRandomFailed && std::chrono::steady_clock::now() < end);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->kind, RoomFrameKind::Redirect);
    EXPECT_EQ(found->text, one.address());

    // A new connection to the other node. The client never asks to join: the ticket in its hello
    // is enough to bring the Joined frame.
    auto b = client(one, found->ticket);
    const auto joined = b->receive(RoomFrameKind::Joined);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->text, "TestMap@0123456789abcdef0123456789abcdef");
    // The creator stays master, and the actors are listed in the order they came.
    EXPECT_EQ(joined->master, a->actor());
    EXPECT_EQ(joined->actors, (std::vector<std::int32_t>{a->actor(), b->actor()}));
    ASSERT_TRUE(a->receive(RoomFrameKind::ActorJoined));

    relayed(*a, *b, "RpcSendPlayerInfo", {std::string("Alice"), std::string("Sergent"), 2});
    relayed(*b, *a, "RpcSendPlayerInfo", {std::string("Bob"), std::string("Caporal"), 1});
    relayed(*a, *b, "RpcWhoBegins", {std::string("playerOne")});
    relayed(*a, *b, "RpcSendUnitPlacement",
            {std::string("VBL_1d|VTB_1d|TRUCK_1d|TANK_1d|RL_1d|CANNON_1d"),
             std::string("R1C1|R3C3|R5C5|R7C1|R9C5|R2C7"), std::string("0|1|0|1|0|1"), std::string("playerOne")});
    relayed(*b, *a, "RpcSendUnitPlacement",
            {std::string("VBL_1d|VTB_1d|TRUCK_1d|TANK_1d|RL_1d|CANNON_1d"),
             std::string("R2C2|R4C4|R6C6|R8C2|R9C1|R1C5"), std::string("1|0|1|0|1|0"), std::string("playerTwo")});
    // The -1 checks that a negative number survives the relay between the strings and positive
    // values tried so far.
    relayed(*a, *b, "RpcSendAttackCell", {std::string("K1Q1"), -1, 17, 42, 3});
    relayed(*a, *b, "RpcSendAttackCell", {std::string("K1Q2"), 4, 8, 15, 16});
    relayed(*b, *a, "RpcSendAttackCell", {std::string("K2Q2"), -1, 23, 42, 7});
    // A call without arguments has to arrive with an empty list, not be dropped.
    relayed(*a, *b, "RpcChkPlayerStatus", {});

    // The room is full and its ticket spent: neither finds a way in for a third.
    auto late = client(two);
    const auto none = late->joinRandom();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->kind, RoomFrameKind::JoinRandomFailed);
    // Built directly because client() expects its hello to be accepted, and this one has to be
    // refused.
    RoomTestClient replay(one.port());
    EXPECT_EQ(replay.hello("eu", "1.0a", found->ticket), 0);
    EXPECT_TRUE(replay.closedByServer());
    for (const SharingNode* node : {&one, &two}) EXPECT_EQ(node->log().find(kKey), std::string::npos) << "key logged";
}

}  // namespace
