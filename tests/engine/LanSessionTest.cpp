// The local-network session between engines of one process over real loopback sockets: player
// objects on every device, commands and client calls, a third device, the ways a link ends, and
// peers that send what they should not.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/LanFrameCodec.h"
#include "platform/net/LanSession.h"
#include "platform/net/LanTransport.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Gives the log lines their fixed form, such as "started 2", which the tests compare as whole
// text.
std::string describe(const std::string& what, LanNetId object) { return what + " " + std::to_string(object); }

// One engine and its session, with what the session told it.
struct Device {
    // The handlers capture this, so a Device has to stay where it was built for as long as its
    // session can raise events.
    Device() : session(sessionOf(harness)) {
        session.events.playerStarted = [this](LanNetId o) { log.push_back(describe("started", o)); };
        session.events.playerStartedLocal = [this](LanNetId o) { log.push_back(describe("local", o)); };
        session.events.playerDestroyed = [this](LanNetId o) { log.push_back(describe("destroyed", o)); };
        session.events.hostStopped = [this] { log.emplace_back("hostStopped"); };
        session.events.clientDisconnected = [this] { log.emplace_back("clientDisconnected"); };
    }

    // LanSession::current() depends on which engine is entered. Entering this harness first gives
    // each Device its own session, although several engines share the process.
    static LanSession& sessionOf(test::Harness& h) {
        auto scope = h.enter();
        return LanSession::current();
    }

    // Records every client call "RpcFire" as "object: arguments".
    void recordFire() {
        // With object 2 and the arguments "K3Q5" and -1 the recorded line is "2: K3Q5 -1".
        // Integers become decimal text and anything else is read as a string.
        session.registerClientCall("RpcFire", [this](LanNetId object, const LanArguments& arguments) {
            std::string line = std::to_string(object) + ":";
            for (const LanArgument& a : arguments)
                line += " " + (std::holds_alternative<std::int32_t>(a) ? std::to_string(std::get<std::int32_t>(a))
                                                                       : std::get<std::string>(a));
            calls.push_back(line);
        });
    }

    // Success here means only that the attempt began; the connection is made while frames run, so
    // callers must pump before they expect players. The ASSERT needs this to return void.
    void join(std::uint16_t port, const std::string& address = "127.0.0.1") {
        session.settings.networkAddress = address;
        session.settings.networkPort = port;
        ASSERT_TRUE(session.StartClient());
    }

    // Must stay declared before session: members are initialised in declaration order, and session
    // is taken from this harness.
    test::Harness harness{test::withoutGameScenes()};
    LanSession& session;
    // Session events go to log and client calls to calls, so a test can compare either one exactly
    // without the other mixed in.
    Log log;
    Log calls;
};

class LanSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 asks for a free port; clients read the real one from listeningPort().
        host.session.settings.networkPort = 0;
        ASSERT_TRUE(host.session.StartHost());
        ASSERT_NE(host.session.listeningPort(), 0);
    }

    // Frames every device (and runs `extra`) until `done` holds or `limit` of real time passes:
    // the sockets work on real time, whatever the engines' clocks say.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10),
                   const std::function<void()>& extra = {}) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline and before any frame, so a state that
        // already holds returns true at once, without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Both engines are framed on every turn because the two ends share this thread: if one
            // stood still, the other would wait for answers that never come. Other devices have to
            // be driven through extra.
            host.harness.frame();
            client.harness.frame();
            if (extra) extra();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void connectClient() {
        client.join(host.session.listeningPort());
        // Three entries are the whole arrival on each side: two "started" and one "local". The
        // test is for equality, so a surplus event makes this time out. Both logs must hold
        // nothing older when it is called.
        ASSERT_TRUE(pumpUntil([&] { return client.log.size() == 3 && host.log.size() == 3; }));
    }

    // Sooner than a silent peer's time-out could tell the other side.
    static constexpr std::chrono::milliseconds kAtOnce{LanTransport::kPeerTimeoutMs / 2};

    Device host;
    Device client;
};

TEST_F(LanSessionTest, BothDevicesSeeBothPlayerObjectsOnceWithTheSameIds) {
    EXPECT_TRUE(host.session.isServer());
    EXPECT_TRUE(host.session.clientActive());
    EXPECT_EQ(host.session.players(), std::vector<LanNetId>{1}) << "the host's own object exists at once";
    EXPECT_TRUE(host.log.empty()) << "and is announced by the next poll";
    // Joins by name rather than by number, so resolving a host name is covered as well.
    client.join(host.session.listeningPort(), "localhost");
    EXPECT_FALSE(client.session.clientActive());
    ASSERT_TRUE(pumpUntil([&] { return client.log.size() >= 3 && host.log.size() >= 3; }));
    // The wait ends at the third entry. These extra frames give a repeated announcement time to
    // appear before the logs are compared.
    host.harness.frames(5);
    client.harness.frames(5);

    EXPECT_EQ(host.log, (Log{"started 1", "local 1", "started 2"}));
    // Object 1 existed before the client joined, so it is announced first, and the client's own
    // object 2 is announced as started before it is announced as local.
    EXPECT_EQ(client.log, (Log{"started 1", "started 2", "local 2"}));
    EXPECT_EQ(host.session.players(), (std::vector<LanNetId>{1, 2}));
    EXPECT_EQ(client.session.players(), (std::vector<LanNetId>{1, 2}));
    EXPECT_TRUE(host.session.isLocalPlayer(1));
    EXPECT_FALSE(host.session.isLocalPlayer(2));
    EXPECT_TRUE(client.session.isLocalPlayer(2));
    EXPECT_FALSE(client.session.isLocalPlayer(1));
    EXPECT_FALSE(client.session.isServer());
    EXPECT_TRUE(client.session.clientActive());
    // A client listens on no port, and 0 stands for that.
    EXPECT_EQ(client.session.listeningPort(), 0);
}

// Every command goes through the host, which answers each sender with a client call on its object.
TEST_F(LanSessionTest, CommandsReachTheHostWithTheSendersObjectAndClientCallsReachEveryDeviceInOrder) {
    std::vector<LanNetId> senders;
    // The host is the one place where commands run. It answers on the sender's object, so the id
    // in each recorded call shows whose command caused it.
    host.session.registerCommand("CmdFire", [&](LanNetId sender, const LanArguments& arguments) {
        senders.push_back(sender);
        host.session.sendClientCall(sender, "RpcFire", arguments);
    });
    // The client registers the name too, since sendCommand() refuses one it does not know, as
    // CmdNone shows below. Its handler must not run, because the command is executed on the host.
    client.session.registerCommand("CmdFire", [](LanNetId, const LanArguments&) { FAIL() << "ran on a client"; });
    host.recordFire();
    client.recordFire();
    connectClient();

    ASSERT_TRUE(client.session.sendCommand("CmdFire", {std::string("K3Q5"), -1}));
    // Waits until the client's command has been handled before the host sends its own. Without
    // this the order of the two senders would depend on socket timing.
    ASSERT_TRUE(pumpUntil([&] { return senders.size() == 1; }));
    ASSERT_TRUE(host.session.sendCommand("CmdFire", {std::string("K1Q1"), 4}));
    // No frame runs between the host's command and these calls, yet its answer is expected ahead
    // of them. The host's own command must thus be handled within sendCommand(), not at a later
    // poll.
    for (std::int32_t i = 0; i < 3; ++i) ASSERT_TRUE(host.session.sendClientCall(1, "RpcFire", {i}));
    const Log expected{"2: K3Q5 -1", "1: K1Q1 4", "1: 0", "1: 1", "1: 2"};
    ASSERT_TRUE(pumpUntil([&] { return host.calls.size() == 5 && client.calls.size() == 5; }));
    EXPECT_EQ(senders, (std::vector<LanNetId>{2, 1}));
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(client.calls, expected);

    EXPECT_FALSE(client.session.sendClientCall(2, "RpcFire", {})) << "only a host sends client calls";
    EXPECT_FALSE(host.session.sendClientCall(7, "RpcFire", {})) << "no such object";
    EXPECT_FALSE(client.session.sendCommand("CmdNone", {}));
    EXPECT_FALSE(client.session.sendCommand("CmdFire", {std::string(LanFrameCodec::kMaxStringBytes + 1, 'x')}));
    // The host's own command obeys the same string limit as a client's, although it has no link to
    // cross.
    EXPECT_FALSE(host.session.sendCommand("CmdFire", {std::string(LanFrameCodec::kMaxStringBytes + 1, 'x')}));
}

TEST(LanSessionRegistration, RefusesANameTwiceOrOneThatCouldPassForTheSessionsOwn) {
    test::Harness h{test::withoutGameScenes()};
    auto scope = h.enter();
    LanSession& session = LanSession::current();
    const auto command = [](LanNetId, const LanArguments&) {};
    EXPECT_TRUE(session.registerCommand("CmdFire", command));
    EXPECT_FALSE(session.registerCommand("CmdFire", command));
    // Commands and client calls share one set of names, so a name taken by one kind is refused for
    // the other.
    EXPECT_FALSE(session.registerClientCall("CmdFire", command));
    EXPECT_TRUE(session.registerClientCall("RpcFire", command));
    EXPECT_TRUE(session.isRegistered("CmdFire"));
    EXPECT_TRUE(session.isRegistered("RpcFire"));
    EXPECT_FALSE(session.isRegistered("RpcNone"));
    // The refused names are an empty one, one with the leading @ of the session's own messages
    // such as "@spawn", and one of 65 bytes, a byte over what a frame can carry.
    for (const std::string& bad : {std::string(), std::string("@spawn"), std::string(65, 'c')})
        EXPECT_FALSE(session.registerCommand(bad, command)) << bad;
    EXPECT_FALSE(session.registerCommand("CmdEmpty", nullptr));
}

// A battle has two players: a third device is told no as it connects, and what it sends at once
// reaches no handler.
TEST_F(LanSessionTest, RefusesAThirdDevice) {
    int commands = 0;
    host.session.registerCommand("CmdFire", [&](LanNetId, const LanArguments&) { ++commands; });
    connectClient();

    // Two kinds of newcomer are tried: a complete session, which must report that it was turned
    // away, and a bare transport, which can send before it learns that.
    Device third;
    third.join(host.session.listeningPort());
    auto raw = LanTransport::connect("127.0.0.1", host.session.listeningPort());
    ASSERT_TRUE(raw);
    bool rawDropped = false;
    const auto pumpRaw = [&] {
        for (const LanEvent& event : raw->poll()) {
            // Sends the moment the link is up, without waiting to be accepted, which a session
            // would not do. The command name is one the host does know, so only the refusal keeps
            // it from the handler.
            if (event.type == LanEventType::Connected) raw->send(event.peer, {"CmdFire", {1}});
            rawDropped = rawDropped || event.type == LanEventType::Disconnected;
        }
        // pumpUntil() frames just the host and the client, so the third device has to be driven
        // from here.
        third.harness.frame();
    };
    ASSERT_TRUE(pumpUntil([&] { return rawDropped && !third.log.empty(); }, std::chrono::seconds(10), pumpRaw));
    // Gives a command that was already under way time to arrive, so that the count of 0 below
    // means something.
    host.harness.frames(5);

    EXPECT_EQ(third.log, Log{"clientDisconnected"});
    EXPECT_TRUE(third.session.players().empty());
    EXPECT_EQ(host.log, (Log{"started 1", "local 1", "started 2"}));
    EXPECT_EQ(host.session.players(), (std::vector<LanNetId>{1, 2}));
    EXPECT_EQ(commands, 0);
}

// One way for the link to end and what each side must hear. The logs are compared whole, so a
// missing, repeated or misplaced event fails the case.
struct Ending {
    const char* name;
    std::function<void(LanSession& host, LanSession& client)> act;
    Log hostLog;    // after the three arrivals
    Log clientLog;  // after the three arrivals
};

TEST_F(LanSessionTest, EitherSideHearsTheLinkEndAtOnce) {
    const auto flood = [](LanSession&, LanSession& c) {
        // The bound is inclusive: with a limit of N it sends N + 1 commands in a row, one more
        // than the host accepts in a second.
        for (int i = 0; i <= LanTransport::kMaxMessagesPerSecond; ++i) c.sendCommand("CmdFire", {i});
    };
    const std::vector<Ending> endings{
        {"client stops",
         [](LanSession&, LanSession& c) { c.StopClient(); },
         {"destroyed 2"},
         {"destroyed 1", "destroyed 2"}},
        {"client shuts down",
         [](LanSession&, LanSession&) { LanSession::Shutdown(); },
         {"destroyed 2"},
         {"destroyed 1", "destroyed 2"}},
        {"client floods", flood, {"destroyed 2"}, {"destroyed 1", "destroyed 2", "clientDisconnected"}},
        {"host drops the client",
         [](LanSession& h, LanSession&) { h.dropPlayer(2); },
         {"destroyed 2"},
         {"destroyed 1", "destroyed 2", "clientDisconnected"}},
        {"host stops",
         [](LanSession& h, LanSession&) { h.StopHost(); },
         {"destroyed 1", "destroyed 2", "hostStopped"},
         {"destroyed 1", "destroyed 2", "clientDisconnected"}},
    };
    // Both sides need the name: the client to be allowed to send it, the host so that the flood
    // consists of commands it knows. The host is then reacting to their number, not their content.
    host.session.registerCommand("CmdFire", [](LanNetId, const LanArguments&) {});
    client.session.registerCommand("CmdFire", [](LanNetId, const LanArguments&) {});
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // connectClient() counts log entries, so what the previous ending left behind must go
        // first.
        host.log.clear();
        client.log.clear();
        // SetUp() started the host for the first ending; each round stops it, so later rounds
        // start it again. connectClient() asks for the port afresh, as it may have changed.
        if (!host.session.isServer()) {
            ASSERT_TRUE(host.session.StartHost());
        }
        connectClient();
        // connectClient() returned with exactly three entries in each log, so this removes the
        // arrivals and leaves just what the ending causes.
        host.log.erase(host.log.begin(), host.log.begin() + 3);
        client.log.erase(client.log.begin(), client.log.begin() + 3);
        {
            auto scope = client.harness.enter();  // Shutdown() stops the current engine's session
            ending.act(host.session, client.session);
        }
        // The short limit is the point of the check: the other side must have been told, because
        // waiting for a silent peer to time out would take longer.
        EXPECT_TRUE(pumpUntil([&] { return host.log == ending.hostLog && client.log == ending.clientLog; }, kAtOnce))
            << "host heard " << testing::PrintToString(host.log) << ", client " << testing::PrintToString(client.log);
        EXPECT_TRUE(client.session.players().empty());
        EXPECT_FALSE(client.session.clientActive());
        // Each hosting takes one remote device: start over for the next ending.
        host.session.StopHost();
    }
}

// A host that breaks the rules: the client keeps only what is sound.
TEST(LanSessionHostile, AClientDropsWhatItShouldNeverReceive) {
    // A bare transport stands in for the host, with no session behind it, so the test can write
    // the session's own messages by hand.
    auto rogue = LanTransport::host(0, 2);
    ASSERT_TRUE(rogue);
    Device client;
    client.recordFire();
    client.session.registerCommand("CmdFire", [](LanNetId, const LanArguments&) { FAIL() << "ran on a client"; });
    client.join(rogue->port());
    // A sound "@spawn" carries the object id and 1 if the object is the receiver's own, else 0.
    // The first two rows give "started 1", then "started 2" and "local 2". The following rows must
    // leave no trace, and the last is sound again, to show that the link survived them.
    const std::vector<LanMessage> script{
        {"@spawn", {1, 0}},
        {"@spawn", {2, 1}},
        {"@spawn", {2, 1}},                 // repeated
        {"@spawn", {3, 1}},                 // a second own object
        {"@spawn", {std::string("4"), 0}},  // wrong type
        {"@spawn", {0, 0}},                 // no object
        {"@other", {1}},
        {"RpcFire", {9, std::string("unknown object")}},
        {"RpcFire", {}},
        {"RpcFire", {std::string("1")}},
        {"CmdFire", {1}},
        {"Nope", {1}},
        {"RpcFire", {1, std::string("ok")}},
    };
    bool sent = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Messages arrive in order and the sound "RpcFire" comes last, so the first recorded call
    // means that the rows before it have been dealt with.
    while (client.calls.empty() && std::chrono::steady_clock::now() < deadline) {
        // The transport also reports a Connected event for the host's own local player. That one
        // is passed over, so the script goes to the remote client, and once only.
        for (const LanEvent& event : rogue->poll())
            if (event.type == LanEventType::Connected && event.peer != LanTransport::kLocalPeer && !sent) {
                for (const LanMessage& message : script) rogue->send(event.peer, message);
                sent = true;
            }
        client.harness.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(client.calls, Log{"1: ok"});
    EXPECT_EQ(client.log, (Log{"started 1", "started 2", "local 2"}));
    // Unsound messages are dropped one by one; they do not cost the client its connection.
    EXPECT_TRUE(client.session.clientActive());
}

// A client that breaks the rules: the host keeps only what is sound, and the sender is the link's.
TEST_F(LanSessionTest, TheHostDropsWhatAClientShouldNeverSend) {
    std::vector<LanNetId> senders;
    host.session.registerCommand("CmdFire", [&](LanNetId sender, const LanArguments&) { senders.push_back(sender); });
    host.recordFire();
    auto raw = LanTransport::connect("127.0.0.1", host.session.listeningPort());
    ASSERT_TRUE(raw);
    // The last row is the only sound one and doubles as the end mark, since messages arrive in
    // order. Its argument 1 is also the id of the host's object, yet the sender must be reported
    // as 2, the object that belongs to this link.
    const std::vector<LanMessage> script{
        {"RpcFire", {1, std::string("a client call from a client")}},
        {"@spawn", {3, 1}},
        {"CmdNone", {}},
        {"CmdFire", {1}},
    };
    const auto pumpRaw = [&] {
        for (const LanEvent& event : raw->poll())
            if (event.type == LanEventType::Connected)
                for (const LanMessage& message : script) raw->send(event.peer, message);
    };
    ASSERT_TRUE(pumpUntil([&] { return !senders.empty(); }, std::chrono::seconds(10), pumpRaw));
    host.harness.frames(5);
    EXPECT_EQ(senders, std::vector<LanNetId>{2});
    // The host registered "RpcFire", so the name is known there; the call is dropped because it
    // came from a client.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(host.session.players(), (std::vector<LanNetId>{1, 2}));
}

// Handlers may stop the session, replace the handlers and poll while the session dispatches.
TEST_F(LanSessionTest, AHandlerThatShutsTheSessionDownWhileDispatchingIsSafe) {
    // Polls and then shuts down from inside a dispatch. The nested poll must not hand out the
    // calls still waiting, and after the shutdown they must not run either, so of the three sent
    // just one "fire" is recorded.
    client.session.registerClientCall("RpcFire", [&](LanNetId, const LanArguments&) {
        client.calls.emplace_back("fire");
        client.session.poll();
        LanSession::Shutdown();
    });
    // The capture makes the running handler's closure live on the heap, so a use after free shows.
    client.session.events.playerDestroyed = [&, what = std::string("destroyed")](LanNetId o) {
        client.session.events = {};  // the running handler among them
        client.log.push_back(describe(what, o));
        LanSession::Shutdown();
    };
    // Client calls are delivered on the host as well, so it has a handler for this name too.
    host.session.registerClientCall("RpcFire", [](LanNetId, const LanArguments&) {});
    connectClient();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.session.sendClientCall(2, "RpcFire", {}));
    // The fourth entry is "destroyed 2", which follows the three arrivals once the client's
    // shutdown has reached the host.
    ASSERT_TRUE(pumpUntil([&] { return host.log.size() == 4; }));
    client.harness.frames(5);

    EXPECT_EQ(client.calls, Log{"fire"});
    // Shutting down destroys object 1 first. Its handler clears the events, so the end of object 2
    // is not logged here, though the player list is still emptied.
    EXPECT_EQ(client.log.back(), "destroyed 1");
    EXPECT_TRUE(client.session.players().empty());
    EXPECT_EQ(host.log.back(), "destroyed 2");
}

TEST(LanLocalAddresses, ListsOnlyIPv4AddressesOtherThanLoopback) {
    // A machine without a network may list nothing, and the test then passes without a check.
    for (const std::string& address : localIPv4Addresses()) {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
        // rfind with position 0 looks at the start alone, so it returns 0 just when the text
        // begins with "127.".
        EXPECT_NE(address.rfind("127.", 0), 0u) << address;
    }
}

}  // namespace
