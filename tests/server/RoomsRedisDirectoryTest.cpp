// Nodes sharing their open rooms through a real redis-server of the test's own: each node is a
// RedisDirectory with its own io_context, as in two kwrooms processes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "kwrooms/DirectoryFactory.h"
#include "kwrooms/redis/RedisConnection.h"
#include "kwrooms/redis/RedisDirectory.h"
#include "kwrooms/redis/TicketSigner.h"
#include "support/FreePort.h"
#include "support/LogCapture.h"
#include "support/RedisProcess.h"

namespace kwrooms {

// Readable failures.
static void PrintTo(const RoomAddress& address, std::ostream* out) { *out << address.node << " " << address.room; }

}  // namespace kwrooms

namespace {

using kwrooms::RedisDirectory;
using kwrooms::RoomAddress;
using namespace std::chrono_literals;

// Runs several directory nodes on one thread against a private redis-server and checks who is
// given which seat, through lapses, outages and forged tickets. A node's I/O advances only while
// runUntil() polls it, so a test stalls a node by leaving it out of the list. The usual order is
// to wait for sharing(), offer rooms, wait until openRooms() shows them in Redis, and only then
// take seats. Directories made by startNode() read the fixture's `now`, so ticket and hold times
// pass only when a test moves it, while heartbeats and Redis expiry run in real time.
constexpr const char* kKey = "the room nodes' ticket key, for tests only";
// Also the tail of the key openRooms() reads, so the pool's name has to go into Redis unchanged.
constexpr const char* kPool = "eu/1.0a";
constexpr const char* kNodeA = "127.0.0.1:7101";
constexpr const char* kNodeB = "127.0.0.1:7102";

// A 20 ms heartbeat keeps the waits short, and a lifetime of 150 heartbeats keeps a slow machine
// from losing a node by accident. The remaining timings stay at their defaults, and tests read
// them from here to move the clock.
kwrooms::RedisTimings quick() {
    kwrooms::RedisTimings timings;
    timings.heartbeat = 20ms;
    timings.nodeTtl = 3s;
    return timings;
}

struct Node {
    // The directory is built on this io_context, so it is declared first and destroyed last.
    boost::asio::io_context io;
    std::unique_ptr<RedisDirectory> directory;
    // Lets (*a)->offer() reach the directory, while a->io reaches the node itself.
    RedisDirectory* operator->() { return directory.get(); }
};

// Each test gets a fresh fixture, and with it an own redis-server, log and clock. Nodes are locals
// of the test body, so they are gone before the server and the `now` that their clocks read.
class RoomsRedisDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(redis.ready()) << "redis-server did not start:\n" << redis.log(); }

    // Returns without waiting for Redis, so a test that needs the shared directory calls sharing()
    // next. The clock passed in refers to the fixture, which has to outlive the node.
    std::unique_ptr<Node> startNode(const std::string& name, const kwrooms::RedisTimings& timings = quick(),
                                    const std::string& key = kKey) {
        auto node = std::make_unique<Node>();
        node->directory = std::make_unique<RedisDirectory>(
            node->io, name, kwrooms::RedisEndpoint{"127.0.0.1", redis.port()}, key, timings, [this] { return now; });
        return node;
    }

    // Runs the nodes' I/O until `condition` holds; false when it still does not after 10 s.
    static bool runUntil(const std::vector<Node*>& nodes, const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        // The condition is checked before the deadline and before any I/O, so one that already
        // holds succeeds at once.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // The nodes take turns of about 2 ms on this one thread, so their handlers interleave
            // but do not run at the same time.
            for (Node* node : nodes) node->io.run_for(2ms);
        }
        return true;
    }
    // All the nodes have to be sharing at the same check; one that drops out while another
    // connects keeps the wait going.
    static bool sharing(const std::vector<Node*>& nodes) {
        return runUntil(nodes, [&nodes] {
            return std::all_of(nodes.begin(), nodes.end(), [](Node* node) { return node->directory->sharing(); });
        });
    }
    // One seat, as a joinRandom on `node` asks for it.
    static std::optional<RoomAddress> take(Node& node, std::vector<Node*> alsoRunning = {}) {
        // The outer optional says whether an answer came, the inner one whether it named a room.
        // Without the two levels, "no room" would look like "no answer yet".
        std::optional<std::optional<RoomAddress>> answer;
        node->takeSeat(kPool, [&answer](std::optional<RoomAddress> found) { answer = std::move(found); });
        alsoRunning.push_back(&node);
        EXPECT_TRUE(runUntil(alsoRunning, [&answer] { return answer.has_value(); }));
        // A timeout also returns nullopt, but the expectation above has failed by then.
        return answer.value_or(std::nullopt);
    }
    // What Redis holds, read the way an operator would (the keys of docs/rooms-scaling.md).
    long long redisNumber(const std::vector<std::string>& command) {
        kwrooms::RedisConnection connection({"127.0.0.1", redis.port()}, 1s);
        if (!connection.open()) return -1;
        const kwrooms::RedisReply reply = connection.command(command);
        // -1 stands for no connection, a failed command or a reply that is not an integer. Counts
        // are never negative, so a wait for 0 or 1 cannot be satisfied by a failure.
        return reply && reply->type == REDIS_REPLY_INTEGER ? reply->integer : -1;
    }
    // Counts rooms, not seats: a room with three seats is one member of the sorted set.
    long long openRooms() { return redisNumber({"ZCARD", std::string("kwrooms:open:") + kPool}); }

    test::LogCapture log;
    test::RedisProcess redis;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

TEST_F(RoomsRedisDirectoryTest, TakesRacingFromTwoNodesNeverShareASeat) {
    auto a = startNode(kNodeA);
    auto b = startNode(kNodeB);
    ASSERT_TRUE(sharing({a.get(), b.get()}));
    std::map<std::pair<std::string, std::string>, int> offered;
    int seatsOffered = 0;
    for (int i = 0; i < 10; ++i) {
        // Seats cycle through 1, 2, 3, so ten rooms make 19 seats per node and 38 in all.
        const int seats = 1 + i % 3;
        (*a)->offer(kPool, "a" + std::to_string(i), seats);
        (*b)->offer(kPool, "b" + std::to_string(i), seats);
        offered[{kNodeA, "a" + std::to_string(i)}] = seats;
        offered[{kNodeB, "b" + std::to_string(i)}] = seats;
        seatsOffered += 2 * seats;
    }
    // Without this wait, a take could be answered before the last offers had reached Redis.
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [this] { return openRooms() == 20; }));

    std::vector<std::optional<RoomAddress>> answers;
    const auto collect = [&answers](std::optional<RoomAddress> found) { answers.push_back(std::move(found)); };
    // All 120 requests are issued before the nodes' I/O runs again, so the two nodes compete for
    // the same rooms.
    for (int i = 0; i < 60; ++i) {
        (*a)->takeSeat(kPool, collect);
        (*b)->takeSeat(kPool, collect);
    }
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [&answers] { return answers.size() == 120; }));

    std::map<std::pair<std::string, std::string>, int> taken;
    int refused = 0;
    for (const auto& answer : answers) {
        if (answer)
            ++taken[{answer->node, answer->room}];
        else
            ++refused;
    }
    // Equality catches both errors: a seat given twice raises a room's count above its offer, a
    // lost seat leaves it below.
    EXPECT_EQ(taken, offered);
    // 120 requests for 38 seats leave 82 refusals.
    EXPECT_EQ(refused, 120 - seatsOffered);
    EXPECT_EQ(openRooms(), 0);
}

TEST_F(RoomsRedisDirectoryTest, RoomsOfANodeWhoseHeartbeatLapsedAreNotGivenOutUntilItReturns) {
    kwrooms::RedisTimings shortLived = quick();
    // Only A gets the short lifetime, so it lapses quickly once it is no longer polled, while B
    // stays registered.
    shortLived.nodeTtl = 300ms;
    auto a = startNode(kNodeA, shortLived);
    auto b = startNode(kNodeB);
    ASSERT_TRUE(sharing({a.get(), b.get()}));
    (*a)->offer(kPool, "a", 1);
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [this] { return openRooms() == 1; }));

    // A stalls: its I/O no longer runs, so its heartbeat stops and its registration expires.
    ASSERT_TRUE(runUntil({b.get()}, [this] {
        return redisNumber({"EXISTS", std::string("kwrooms:node:") + kNodeA}) == 0;
    }));
    EXPECT_EQ(take(*b), std::nullopt);
    // Read without a wait: by the time B's take is answered, the lapsed node's room has to be out
    // of the pool.
    EXPECT_EQ(openRooms(), 0) << "the dead node's room stays in the pool";
    (*b)->offer(kPool, "b", 1);
    // This takes B's only seat and empties the pool again, so the count of 1 awaited next can only
    // be A's room.
    EXPECT_EQ(take(*b), (RoomAddress{kNodeB, "b"}));

    // A runs again: it notices the lapse and offers its room anew.
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [this] { return openRooms() == 1; }));
    EXPECT_EQ(log.count("heartbeat had lapsed"), 1);
    EXPECT_EQ(take(*b, {a.get()}), (RoomAddress{kNodeA, "a"}));
}

TEST_F(RoomsRedisDirectoryTest, ASeatHeldForARedirectComesBackOnlyWhenItsClientNeverArrived) {
    auto a = startNode(kNodeA);
    auto b = startNode(kNodeB);
    ASSERT_TRUE(sharing({a.get(), b.get()}));
    (*a)->offer(kPool, "arrives", 2);
    (*a)->offer(kPool, "stays away", 1);
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [this] { return openRooms() == 2; }));

    // A client sent to A arrives and sits: A then offers the one seat left, as its rooms do.
    const auto first = take(*b, {a.get()});
    ASSERT_EQ(first, (RoomAddress{kNodeA, "arrives"}));
    // Redeeming B's ticket on A plays the redirected client's arrival, which has to end the hold
    // on its seat. If the hold stayed, the single seat offered again below would count as taken.
    ASSERT_EQ((*a)->roomOfTicket((*b)->ticketFor(*first)), "arrives");
    (*a)->offer(kPool, "arrives", 1);
    // Two more are sent to A and never come.
    EXPECT_EQ(take(*b, {a.get()}), (RoomAddress{kNodeA, "arrives"})) << "the arrived client's hold outlived it";
    EXPECT_EQ(take(*b, {a.get()}), (RoomAddress{kNodeA, "stays away"}));
    // Both remaining seats are on hold now, and a held seat is not given to anyone else.
    EXPECT_EQ(take(*b, {a.get()}), std::nullopt);

    // Past every hold, A's heartbeat gives back the two seats whose clients never came.
    now += quick().ticketLifetime + quick().holdMargin + 1ms;
    // Holds are dated by the fixture's clock, but the heartbeat that collects them runs in real
    // time, so the I/O still has to run after the jump.
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [this] {
        return redisNumber({"ZCARD", std::string("kwrooms:holds:") + kNodeA}) == 0;
    }));
    std::multiset<std::string> back;
    // Three requests for two returned seats: if the arrived client's seat came back too, it would
    // show up as a third entry.
    for (int i = 0; i < 3; ++i)
        if (const auto seat = take(*b, {a.get()})) back.insert(seat->room);
    EXPECT_EQ(back, (std::multiset<std::string>{"arrives", "stays away"}));
}

TEST_F(RoomsRedisDirectoryTest, OnlyAFreshTicketSignedForThisNodeSeatsItsHolderOnce) {
    auto a = startNode(kNodeA);
    auto b = startNode(kNodeB);
    auto stranger = startNode("127.0.0.1:7103", quick(), "another key, of some other service");
    // The dot in the room name matters because a dot also separates a ticket's payload from its
    // MAC.
    const std::string genuine = (*b)->ticketFor({kNodeA, "Test\nMap.1"});
    const std::string other = (*b)->ticketFor({kNodeA, "other"});
    std::string flippedPayload = genuine;
    // Swaps the first character for another valid base64 letter, so the ticket still decodes and
    // the MAC is what has to expose the change.
    flippedPayload[0] = flippedPayload[0] == 'A' ? 'B' : 'A';
    // The payload of one valid ticket joined to the dot and MAC of another.
    const std::string spliced = other.substr(0, other.find('.')) + genuine.substr(genuine.find('.'));
    // Signed with the right key, so only its expiry an hour ahead can have it refused: a valid MAC
    // does not excuse a lifetime longer than nodes grant.
    const auto longLived = kwrooms::TicketSigner(kKey).sign(
        {"Test", kNodeA, std::chrono::duration_cast<std::chrono::milliseconds>((now + 1h).time_since_epoch()).count(),
         kwrooms::TicketSigner::newNonce()});
    struct Case {
        const char* what;
        std::string ticket;
        std::optional<std::string> room;
    };
    // The order matters: the first case spends the genuine ticket, and the second presents the
    // same string again.
    const std::vector<Case> cases{
        {"genuine, with a newline and a dot in the room name", genuine, "Test\nMap.1"},
        {"replayed", genuine, std::nullopt},
        {"for another node", (*b)->ticketFor({kNodeB, "x"}), std::nullopt},
        {"signed with another key", (*stranger)->ticketFor({kNodeA, "x"}), std::nullopt},
        {"payload altered", flippedPayload, std::nullopt},
        {"another ticket's payload under this MAC", spliced, std::nullopt},
        {"valid for an hour", longLived, std::nullopt},
        {"empty", "", std::nullopt},
        {"no MAC", "abc", std::nullopt},
        {"not base64", "!!.??", std::nullopt},
        {"huge", std::string(4000, 'A') + ".AAAA", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ((*a)->roomOfTicket(c.ticket), c.room) << c.what;

    const std::string late = (*b)->ticketFor({kNodeA, "late"});
    now += quick().ticketLifetime;
    // The clock moved by exactly one lifetime, so the last instant already counts as expired.
    EXPECT_EQ((*a)->roomOfTicket(late), std::nullopt) << "expired";
    // This ticket was never redeemed, only its payload was borrowed for the spliced one, so age
    // and not reuse is the ground for refusal.
    EXPECT_EQ((*a)->roomOfTicket(other), std::nullopt) << "expired";
}

TEST_F(RoomsRedisDirectoryTest, WhileRedisIsDownANodeMatchesItsOwnRoomsAndSharesThemWhenItReturns) {
    auto a = startNode(kNodeA);
    auto b = startNode(kNodeB);
    ASSERT_TRUE(sharing({a.get(), b.get()}));
    (*a)->offer(kPool, "before", 1);
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [this] { return openRooms() == 1; }));

    redis.kill();
    (*a)->offer(kPool, "during", 1);
    EXPECT_EQ(take(*a), (RoomAddress{kNodeA, "before"}));
    // A still has "during" open, but without Redis B knows only its own rooms, and it has none.
    EXPECT_EQ(take(*b), std::nullopt);
    EXPECT_EQ(take(*a), (RoomAddress{kNodeA, "during"}));
    (*a)->offer(kPool, "later", 2);
    EXPECT_EQ(take(*a), (RoomAddress{kNodeA, "later"}));
    const std::string down = "kwrooms: Redis down, serving this node's own rooms";
    // One message per node. Waiting for both also makes the sharing() check after the restart mean
    // a new connection, not a state from before the outage.
    EXPECT_TRUE(runUntil({a.get(), b.get()}, [&] { return log.count(down) == 2; }));

    redis.restart();
    ASSERT_TRUE(redis.ready());
    ASSERT_TRUE(sharing({a.get(), b.get()}));
    EXPECT_TRUE(
        runUntil({a.get(), b.get()}, [this] { return log.count("kwrooms: Redis back, sharing rooms again") == 2; }));
    // The restarted Redis is empty: A's room, with the one seat left, is there again all the same.
    EXPECT_EQ(take(*b, {a.get()}), (RoomAddress{kNodeA, "later"}));
    // The seats of "before" and "during" were taken while Redis was down, so neither room may be
    // offered again.
    EXPECT_EQ(take(*b, {a.get()}), std::nullopt);
    EXPECT_EQ(log.count(down), 2) << "said more than once per node";
}

TEST_F(RoomsRedisDirectoryTest, ANodeStartedWithoutRedisServesItsOwnRoomsAndSharesThemAllOnceRedisComes) {
    redis.kill();
    auto a = startNode(kNodeA);
    (*a)->offer(kPool, "alone", 1);
    // Answered from the node's own rooms, before it has even reported Redis as down.
    EXPECT_EQ(take(*a), (RoomAddress{kNodeA, "alone"}));
    EXPECT_TRUE(
        runUntil({a.get()}, [this] { return log.count("kwrooms: Redis down, serving this node's own rooms") == 1; }));
    EXPECT_FALSE((*a)->sharing());

    // More rooms than one script call carries.
    constexpr int kRooms = 1201;
    for (int i = 0; i < kRooms; ++i) (*a)->offer(kPool, "room " + std::to_string(i), 1);
    redis.restart();
    ASSERT_TRUE(sharing({a.get()}));
    // Read without a wait: sharing() may turn true only once all the rooms are in Redis, not after
    // the first batch. "alone" was taken earlier and is not counted.
    EXPECT_EQ(openRooms(), kRooms);
}

TEST_F(RoomsRedisDirectoryTest, ARedisThatLostItsScriptsIsGivenThemAgain) {
    auto a = startNode(kNodeA);
    auto b = startNode(kNodeB);
    ASSERT_TRUE(sharing({a.get(), b.get()}));
    (*a)->offer(kPool, "a", 1);
    ASSERT_TRUE(runUntil({a.get(), b.get()}, [this] { return openRooms() == 1; }));
    kwrooms::RedisConnection operatorConnection({"127.0.0.1", redis.port()}, 1s);
    ASSERT_TRUE(operatorConnection.open());
    // Empties the script cache, after which a call by digest gets a NOSCRIPT error. The take below
    // still has to find the room instead of reporting none.
    ASSERT_TRUE(operatorConnection.command({"SCRIPT", "FLUSH"}));
    EXPECT_EQ(take(*b, {a.get()}), (RoomAddress{kNodeA, "a"}));
}

TEST_F(RoomsRedisDirectoryTest, ANodeThatStopsTakesItsRoomsOutOfRedis) {
    auto a = startNode(kNodeA);
    ASSERT_TRUE(sharing({a.get()}));
    (*a)->offer(kPool, "a", 1);
    ASSERT_TRUE(runUntil({a.get()}, [this] { return openRooms() == 1; }));
    // The pool is read right after this and nothing polls the node any more, so the destructor has
    // to finish the removal before it returns.
    a.reset();
    EXPECT_EQ(openRooms(), 0);
    // The registration goes at once as well, rather than staying until its 3 s lifetime runs out.
    EXPECT_EQ(redisNumber({"EXISTS", std::string("kwrooms:node:") + kNodeA}), 0);
}

TEST_F(RoomsRedisDirectoryTest, TheRedisDirectoryIsMadeOnlyWithWhatItNeeds) {
    boost::asio::io_context io;
    const std::string redisAt = redis.address();
    struct Case {
        const char* what;
        kwrooms::DirectoryOptions options;
        bool made;
    };
    // Each refused case spoils one field of the complete one, so that field alone is the cause.
    const std::vector<Case> cases{
        {"complete", {kNodeA, redisAt, kKey}, true},
        {"no ticket key", {kNodeA, redisAt, ""}, false},
        {"a short ticket key", {kNodeA, redisAt, "short"}, false},
        {"no node address", {"", redisAt, kKey}, false},
        {"a node address without port", {"127.0.0.1", redisAt, kKey}, false},
        {"a Redis address without port", {kNodeA, "127.0.0.1", kKey}, false},
        {"a Redis port out of range", {kNodeA, "127.0.0.1:70000", kKey}, false},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, so a reason logged for an earlier one cannot stand in for
        // this one's.
        const int errors = log.count("kwrooms:");
        EXPECT_EQ(kwrooms::makeDirectory(c.options, io) != nullptr, c.made) << c.what;
        if (!c.made) {
            EXPECT_GT(log.count("kwrooms:"), errors) << c.what << ": no reason logged";
        }
    }
    EXPECT_EQ(log.count(kKey), 0) << "the ticket key was logged";
}

}  // namespace
