// The room service client against a real kwrooms node on loopback: devices meet
// in a room, the four call targets, held calls, the state stream, the
// synchronised scene load, the master's hand-over, and the ways a connection
// ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/rooms/RoomService.h"
#include "support/Harness.h"
#include "support/KwroomsProcess.h"
#include "support/OnClock.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

constexpr RoomObjectId kPlayer = 3;
constexpr RoomObjectId kPanel = 2;

// Turns call arguments into comma-separated text so that a whole call compares as one string:
// "K3Q5", -1, 4 becomes K3Q5,-1,4. A value that is neither a string nor a 32-bit integer would add
// no text of its own.
std::string describe(const RoomValues& args) {
    std::string text;
    for (const RoomValue& v : args) {
        text += text.empty() ? "" : ",";
        if (const auto* s = std::get_if<std::string>(&v)) text += *s;
        if (const auto* i = std::get_if<std::int32_t>(&v)) text += std::to_string(*i);
    }
    return text;
}

// One engine, its service pointed at the node, and everything the service told
// it.
struct Device : RoomListener {
    // The reference is bound from the harness, which is declared before it and so already built.
    // The listener is added in the body, when the logs that its callbacks write to exist.
    explicit Device(std::uint16_t port) : service(serviceOf(harness)) {
        service.settings.endpointOverride = RoomEndpoint{"127.0.0.1", port};
        service.addListener(this);
    }
    ~Device() override { service.removeListener(this); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Two engines live in one process, so the current service is looked up while this harness is
    // entered. The scope ends on return, and the reference stays in use for the device's life.
    static RoomService& serviceOf(test::Harness& h) {
        auto scope = h.enter();
        return RoomService::current();
    }

    void OnConnectedToMaster() override { log.emplace_back("connected"); }
    void OnDisconnected(RoomDisconnectCause cause) override {
        log.emplace_back("disconnected");
        causes.push_back(cause);
    }
    void OnJoinRandomFailed() override { log.emplace_back("joinRandomFailed"); }
    void OnJoinedRoom() override { log.emplace_back("joined"); }
    void OnLeftRoom() override { log.emplace_back("left"); }
    void OnPlayerEnteredRoom(RoomActor) override { log.emplace_back("entered"); }
    void OnPlayerLeftRoom(RoomActor) override { log.emplace_back("playerLeft"); }
    void OnMasterClientSwitched(RoomActor master) override { masters.push_back(master); }

    // Records each named call of the battle's object as "name(args) from sender".
    void record(const std::string& name, RoomObjectId object = kPlayer) {
        // The receiver keeps its own copy of the name, since the caller's string may be gone when
        // a call arrives. Calls already held for that name run inside this registration and are in
        // the list when it returns.
        service.registerCall(object, name, [this, name](RoomActor sender, const RoomValues& args) {
            calls.push_back(name + "(" + describe(args) + ") from " + std::to_string(sender));
        });
    }
    std::string from() const { return " from " + std::to_string(service.localActor()); }
    // Searches the whole log, so an event stays heard once it has happened. To wait for a second
    // one, compare a count instead.
    bool heard(const std::string& event) const { return std::find(log.begin(), log.end(), event) != log.end(); }

    test::Harness harness{test::withoutGameScenes()};
    RoomService& service;
    Log log;
    Log calls;
    std::vector<RoomDisconnectCause> causes;
    std::vector<RoomActor> masters;
};

class RoomServiceOnlineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rooms.ready()) << rooms.log(); }

    std::unique_ptr<Device> device() { return std::make_unique<Device>(rooms.port()); }

    // Frames every device until `done` holds or `limit` of real time passes: the
    // sockets keep real time, whatever the engines' clocks say.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return test::untilOnClock(
            done,
            [&] {
                for (Device* d : devices) d->harness.frame();
            },
            limit);
    }
    // Long enough for anything sent to have arrived.
    void settle() {
        // Waits on time instead of an event, so it also serves checks that something did not
        // arrive. Frames go on meanwhile, and a stray message would be recorded.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        pump([&] { return std::chrono::steady_clock::now() > end; });
    }

    // The assertions in this helper and in those below return from the helper alone; the test that
    // called it continues with its next statement.
    void connect(Device& d) {
        ASSERT_TRUE(d.service.ConnectToRegion("eu", "1.0a"));
        ASSERT_TRUE(pump([&] { return d.service.IsConnectedAndReady(); })) << rooms.log();
    }
    void create(Device& d, std::int32_t seats = 2) {
        connect(d);
        ASSERT_TRUE(d.service.CreateRoom("TestMap@0123456789abcdef0123456789abcdef",
                                         RoomOptions{seats, {{"KWCR0", "Test"}}, {"KWCR0"}}));
        ASSERT_TRUE(pump([&] { return d.service.InRoom(); })) << rooms.log();
    }
    void join(Device& d) {
        connect(d);
        ASSERT_TRUE(d.service.JoinRandomRoom());
        ASSERT_TRUE(pump([&] { return d.service.InRoom(); })) << rooms.log();
    }
    // A creates the room, B finds it.
    void meet() {
        create(*a);
        join(*b);
        // B being in the room does not mean that A has been told of it. Without this wait a test
        // could go on while A still counts one player.
        ASSERT_TRUE(pump([&] { return a->service.PlayerCount() == 2; }));
    }

    // Declared ahead of the devices because they need its port when they are built; by the same
    // order it is destroyed after both of them.
    test::KwroomsProcess rooms;
    std::unique_ptr<Device> a = device();
    std::unique_ptr<Device> b = device();
    // Plain pointers, owned elsewhere: a test that adds a device must list it here to have it
    // framed, and one that destroys a device must take it out first, or pump would use a dead
    // pointer.
    std::vector<Device*> devices{a.get(), b.get()};
};

}  // namespace

TEST_F(RoomServiceOnlineTest, TwoDevicesMeetInARoomThatTheCreatorMasters) {
    connect(*a);
    ASSERT_TRUE(a->service.JoinRandomRoom());
    EXPECT_EQ(a->service.state(), RoomClientState::Joining);
    ASSERT_TRUE(pump([&] { return a->heard("joinRandomFailed"); })) << "no room is open yet";
    // This connects A a second time while it is already connected. The call succeeds without a new
    // announcement, which is why A's log below holds one "connected".
    meet();

    EXPECT_EQ(a->log, (Log{"connected", "joinRandomFailed", "joined", "entered"}));
    EXPECT_EQ(b->log, (Log{"connected", "joined"}));
    for (Device* d : devices) {
        EXPECT_EQ(d->service.roomName(), "TestMap@0123456789abcdef0123456789abcdef");
        EXPECT_EQ(d->service.PlayerCount(), 2);
        EXPECT_EQ(d->service.MaxPlayers(), 2);
        EXPECT_EQ(d->service.masterActor(), a->service.localActor());
        EXPECT_EQ(d->service.CustomProperties(), (std::vector<std::pair<std::string, std::string>>{{"KWCR0", "Test"}}));
    }
    EXPECT_NE(a->service.localActor(), b->service.localActor());
    EXPECT_TRUE(a->service.IsMasterClient());
    EXPECT_FALSE(b->service.IsMasterClient());
    EXPECT_TRUE(a->service.IsMine(kPanel));
    EXPECT_FALSE(b->service.IsMine(kPanel));
}

TEST_F(RoomServiceOnlineTest, EachTargetReachesTheDevicesItNamesWithTheSender) {
    meet();
    // Both devices register the same names, so a call that reached the wrong one would show in its
    // list. Nothing sends RpcSendUnitPlacement; it must appear in neither.
    for (Device* d : devices)
        for (const char* name : {"RpcSendUnitPlacement", "RpcSendAttackCell", "AcceptMaster", "AcceptAll"})
            d->record(name);
    const RoomValues cell{std::string("K3Q5"), -1, 4, 7, 9};

    ASSERT_TRUE(a->service.sendCall(kPlayer, "AcceptAll", RoomCallTarget::All));
    EXPECT_EQ(a->calls, Log{"AcceptAll()" + a->from()}) << "all runs the sender's own receiver at once";
    ASSERT_TRUE(b->service.sendCall(kPlayer, "RpcSendAttackCell", RoomCallTarget::Others, cell));
    ASSERT_TRUE(b->service.sendCall(kPlayer, "AcceptMaster", RoomCallTarget::Master));
    ASSERT_TRUE(a->service.sendCall(kPlayer, "AcceptMaster", RoomCallTarget::Master));
    EXPECT_EQ(a->calls.back(), "AcceptMaster()" + a->from()) << "the master's own call to the master runs here";
    settle();

    // A's own two calls ran inside sendCall, so they stand ahead of B's first call although B sent
    // that one earlier than A's second. B's two keep the order in which they were sent.
    EXPECT_EQ(a->calls, (Log{"AcceptAll()" + a->from(), "AcceptMaster()" + a->from(),
                             "RpcSendAttackCell(K3Q5,-1,4,7,9)" + b->from(), "AcceptMaster()" + b->from()}));
    EXPECT_EQ(b->calls, Log{"AcceptAll()" + a->from()}) << "others skip the sender; master reaches the master only";
}

TEST_F(RoomServiceOnlineTest, CallsBeforeTheirReceiverAndBufferedCallsReachALaterDevice) {
    create(*a, 3);
    join(*b);
    ASSERT_TRUE(
        a->service.sendCall(kPlayer, "RpcWhoBegins", RoomCallTarget::OthersBuffered, {std::string("playerOne")}));
    ASSERT_TRUE(a->service.sendCall(kPlayer, "RpcSendPlayerInfo", RoomCallTarget::Others,
                                    {std::string("m1"), std::string("Ada"), 2}));
    // Lets both calls arrive at B while it has no receiver for them, so the registrations below
    // have something held to run.
    settle();
    b->record("RpcWhoBegins");
    b->record("RpcSendPlayerInfo");
    EXPECT_EQ(b->calls, (Log{"RpcWhoBegins(playerOne)" + a->from(), "RpcSendPlayerInfo(m1,Ada,2)" + a->from()}))
        << "held until registered";

    auto c = device();
    devices.push_back(c.get());
    join(*c);
    settle();
    c->record("RpcWhoBegins");
    c->record("RpcSendPlayerInfo");
    EXPECT_EQ(c->calls, Log{"RpcWhoBegins(playerOne)" + a->from()}) << "only the buffered call waits for a newcomer";
}

TEST_F(RoomServiceOnlineTest, TheMastersStateStreamReachesTheOthers) {
    meet();
    std::int32_t joins = 0;
    RoomValues readByA;
    RoomValues readByB;
    a->service.setStateStream(kPanel, {[&] {
                                           return RoomValues{joins, 2};
                                       },
                                       [&](const RoomValues& v) { readByA = v; }});
    // 99 is a marker: if B's state were ever sent to A, it would show in the value A read.
    b->service.setStateStream(kPanel, {[] { return RoomValues{99, 99}; }, [&](const RoomValues& v) { readByB = v; }});
    joins = 1;
    ASSERT_TRUE(pump([&] { return readByB == RoomValues{1, 2}; }));
    joins = 2;
    ASSERT_TRUE(pump([&] { return readByB == RoomValues{2, 2}; }));
    EXPECT_TRUE(readByA.empty()) << "the master reads no stream";
    EXPECT_TRUE(b->service.InRoom()) << "a device that is not the master sends none (the node would close it)";
}

TEST_F(RoomServiceOnlineTest, TheMastersSceneLoadLoadsEveryDeviceOnceWhateverTheyAskThemselves) {
    int builds[2] = {0, 0};
    for (int i : {0, 1})
        devices[static_cast<std::size_t>(i)]->harness.registerScene("onlineMultiGame",
                                                                    [&builds, i](Scene&) { ++builds[i]; });
    meet();
    ASSERT_EQ(b->service.LoadLevel("onlineMultiGame")->isDone(), false) << "the other device asks first";
    const auto master = a->service.LoadLevel("onlineMultiGame");
    EXPECT_EQ(a->service.LoadLevel("onlineMultiGame"), master) << "a second request is the same load";
    // Reaching one is not enough: the settling that follows gives a doubled load time to raise a
    // count to two before the exact checks.
    ASSERT_TRUE(pump([&] { return builds[0] == 1 && builds[1] == 1; }));
    settle();
    EXPECT_EQ(builds[0], 1);
    EXPECT_EQ(builds[1], 1);

    ASSERT_TRUE(a->service.LoadLevel("onlineMultiGame"));  // the rematch: now the master first
    ASSERT_TRUE(pump([&] { return builds[1] == 2; })) << "the master's request loads the other device";
    // B was already loaded by the master's request, so its own late request must pair with that
    // load; a fresh one would bring its count to 3.
    b->service.LoadLevel("onlineMultiGame");
    settle();
    EXPECT_EQ(builds[0], 2);
    EXPECT_EQ(builds[1], 2);
}

TEST_F(RoomServiceOnlineTest, TheMasterLeavingOrVanishingPassesTheRoleOn) {
    meet();
    a->service.SetVisible(false);  // the room is full: no third device may find it
    b->service.SetVisible(true);   // not the master's: ignored
    settle();
    ASSERT_TRUE(a->service.LeaveRoom());
    ASSERT_TRUE(pump([&] { return a->heard("left") && b->service.IsMasterClient(); }));
    // One switch was told, naming B itself; the master a device finds on joining is not announced
    // this way.
    EXPECT_EQ(b->masters, std::vector<RoomActor>{b->service.localActor()});
    EXPECT_EQ(b->service.PlayerCount(), 1);
    EXPECT_TRUE(a->service.IsConnectedAndReady()) << "still connected, in no room";

    b->service.SetVisible(true);  // the new master opens the room it never saw hidden
    // The visibility change and A's join travel over different connections. Without the pause the
    // node could handle the join first and find no open room.
    settle();
    ASSERT_TRUE(a->service.JoinRandomRoom());
    ASSERT_TRUE(pump([&] { return a->service.InRoom() && b->service.PlayerCount() == 2; }))
        << "the room is open again: " << a->log.back();
    devices = {b.get()};
    a.reset();  // the master's game ends without a word
    ASSERT_TRUE(pump([&] { return b->service.PlayerCount() == 1; }));
    EXPECT_TRUE(b->service.IsMasterClient());
}

TEST_F(RoomServiceOnlineTest, TheWaysAConnectionEndsAreToldApart) {
    meet();
    // A call the game's catalogue does not know: the node closes that client
    // only.
    ASSERT_TRUE(b->service.sendCall(kPlayer, "NoSuchCall", RoomCallTarget::Others));
    ASSERT_TRUE(pump([&] { return !b->causes.empty() && a->heard("playerLeft"); })) << rooms.log();
    EXPECT_EQ(b->causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::Refused});
    // Together with the next check this fixes the order: leaving the room is told before the
    // disconnection, which comes last.
    EXPECT_EQ(b->log.back(), "disconnected");
    EXPECT_TRUE(b->heard("left")) << "the room went with the connection";
    EXPECT_TRUE(a->service.InRoom());

    join(*b);
    b->service.Disconnect();
    // Counts causes because B's log has held a "disconnected" since the refusal.
    ASSERT_TRUE(pump([&] { return b->causes.size() == 2 && a->service.PlayerCount() == 1; }));
    EXPECT_EQ(b->causes.back(), RoomDisconnectCause::ClientDisconnect);

    // Comes last, as no node is left for further steps. A neither asked for this end nor was
    // refused, so its cause differs from both of B's.
    rooms.process().kill();
    ASSERT_TRUE(pump([&] { return !a->causes.empty(); }));
    EXPECT_EQ(a->causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::ConnectionLost});
    EXPECT_FALSE(a->service.InRoom());
}

// The game sends some calls every frame; at a high frame rate that would pass the node's limit.
TEST_F(RoomServiceOnlineTest, CallsPastTheNodesRateWaitTheirTurnInsteadOfClosingTheConnection) {
    meet();
    b->record("RpcSendAttackCell");
    constexpr std::int32_t kCalls = 400;  // well past the node's burst of 240
    // No frame runs between the sends, so they pile up at the sender; the index tells them apart
    // on arrival.
    for (std::int32_t i = 0; i < kCalls; ++i)
        ASSERT_TRUE(a->service.sendCall(kPlayer, "RpcSendAttackCell", RoomCallTarget::Others,
                                        {std::string("K1Q1"), i, 0, 0, 0}));
    ASSERT_TRUE(pump([&] { return b->calls.size() == static_cast<std::size_t>(kCalls) || !a->causes.empty(); }))
        << rooms.log();
    EXPECT_TRUE(a->causes.empty()) << rooms.log();
    // Samples indices 0, 57, 114 and so on up to 399, which is 7 times 57, so both the first and
    // the last call are checked for content and place.
    for (std::int32_t i = 0; i < kCalls; i += 57)
        EXPECT_EQ(b->calls[static_cast<std::size_t>(i)],
                  "RpcSendAttackCell(K1Q1," + std::to_string(i) + ",0,0,0)" + a->from());
}

// A state value superseded while it waits behind a backlog is not sent: the others read the newest.
TEST_F(RoomServiceOnlineTest, AStateStreamBehindABacklogArrivesWithItsNewestValue) {
    meet();
    b->record("RpcSendAttackCell");
    // Counts how often a state was asked for, whether or not it was sent; the count is also the
    // state's first value and so tells its age.
    std::int32_t written = 0;
    // -1 stands for nothing read, a value the writer does not give because it starts at 1.
    std::int32_t read = -1;
    a->service.setStateStream(kPanel, {[&] { return RoomValues{++written, 2}; }, {}});
    b->service.setStateStream(kPanel, {{}, [&](const RoomValues& v) { read = std::get<std::int32_t>(v.at(0)); }});
    a->service.settings.stateSendRate = 1000;  // a state every frame
    constexpr std::size_t kCalls = 300;        // past the link's burst: the rest wait
    for (std::size_t i = 0; i < kCalls; ++i)
        ASSERT_TRUE(a->service.sendCall(kPlayer, "RpcSendAttackCell", RoomCallTarget::Others,
                                        {std::string("K1Q1"), 0, 0, 0, 0}));
    ASSERT_TRUE(pump([&] { return b->calls.size() == kCalls; }));
    const std::int32_t writtenWhenCallsArrived = written;
    // Forgets states that came in before or among the calls, so the next value seen is one that
    // arrived after them. With 60 written when the calls were in, that value must exceed 30.
    read = -1;
    ASSERT_TRUE(pump([&] { return read != -1; }));
    // Sent one after the other, the first state behind the calls would be one of the oldest.
    EXPECT_GT(read, writtenWhenCallsArrived / 2) << "of " << writtenWhenCallsArrived << " written";
}
