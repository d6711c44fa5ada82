// The room service client without a room service: its regions file, connecting where nothing
// answers, and its call table and scene-load pairing on their own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/rooms/RoomCallTable.h"
#include "platform/rooms/RoomSceneSync.h"
#include "platform/rooms/RoomService.h"
#include "support/FreePort.h"
#include "support/Harness.h"
#include "support/OnClock.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Replaces a file that already exists. The temporary stream is closed at the end of its statement,
// so a reader finds the whole text once the function has returned.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// What the service told the game, in order.
struct Recorder : RoomListener {
    std::vector<std::string> events;
    std::vector<RoomDisconnectCause> causes;
    void OnConnectedToMaster() override { events.emplace_back("connected"); }
    void OnDisconnected(RoomDisconnectCause cause) override {
        events.emplace_back("disconnected");
        causes.push_back(cause);
    }
    void OnLeftRoom() override { events.emplace_back("left"); }
};

// One engine and its service, its frames run against real time since sockets keep real time.
struct Device {
    // Members are built in declaration order: the harness, then the service taken from it, then
    // the recorder, which must exist before it is added in the body.
    Device() : service(serviceOf(harness)) { service.addListener(&recorder); }
    ~Device() { service.removeListener(&recorder); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    static RoomService& serviceOf(test::Harness& h) {
        auto scope = h.enter();
        return RoomService::current();
    }
    bool framesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return test::untilOnClock(
            done, [&] { harness.frame(); }, limit);
    }

    test::Harness harness{test::withoutGameScenes()};
    RoomService& service;
    Recorder recorder;
};

// A TCP port that accepts connections into its backlog and never says a word.
class SilentListener {
public:
    // Binds to loopback with port 0, left by the zeroed address, so the system picks a free port
    // and getsockname reads it back. If a step fails, port() stays 0, which a test can assert on.
    SilentListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The backlog lets the system complete TCP connections though nothing here calls accept,
        // so a client gets connected and then waits for an answer that never comes.
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(socket_, 4) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { close(socket_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int socket_;
    std::uint16_t port_ = 0;
};

}  // namespace

TEST(RoomRegionsTest, ReadsEveryRegionOfAGoodFile) {
    std::string error;
    const auto regions = RoomRegions::parse(R"({"regions": {"eu": "127.0.0.1:5055", "kr": "localhost:6000"}})", error);
    ASSERT_TRUE(regions) << error;
    EXPECT_EQ(regions->endpoints.size(), 2u);
    EXPECT_EQ(regions->endpoints.at("eu"), (RoomEndpoint{"127.0.0.1", 5055}));
    EXPECT_EQ(regions->endpoints.at("kr"), (RoomEndpoint{"localhost", 6000}));
}

TEST(RoomRegionsTest, RefusesEveryMalformedFileWithAReason) {
    const std::vector<std::string> bad{
        "",
        "{\"regions\": {\"eu\": \"127.0.0.1:5055\"}",               // cut short
        "{\"regions\": {\"eu\": \"127.0.0.1:5055\"}} trailing",     // more after the object
        "[]",                                                       // no object
        "{}",                                                       // no regions
        R"({"regions": {"eu": "127.0.0.1:5055"}, "extra": 1})",     // a member of no meaning
        R"({"regions": ["127.0.0.1:5055"]})",                       // regions no map
        R"({"regions": {}})",                                       // no region at all
        R"({"regions": {"eu": 5055}})",                             // address no text
        R"({"regions": {"eu": "127.0.0.1"}})",                      // no port
        R"({"regions": {"eu": "127.0.0.1:0"}})",                    // port 0
        R"({"regions": {"eu": "127.0.0.1:70000"}})",                // port past 65535
        R"({"regions": {"eu": "bad host:5055"}})",                  // not a host name
        R"({"regions": {"": "127.0.0.1:5055"}})",                   // no region code
        "// comment\n{\"regions\": {\"eu\": \"127.0.0.1:5055\"}}",  // JSON has no comments
    };
    for (const std::string& text : bad) {
        // Fresh for each text, so a reason left by an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(RoomRegions::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(RoomRegionsTest, TheUsersFileOverridesTheGamesDefaultUnlessItDoesNotRead) {
    const test::TempFolder folder("kw-regions");
    const auto assets = folder.path() / "assets";
    const auto config = folder.path() / "config";
    writeFile(assets / "data" / "regions.json", R"({"regions": {"eu": "127.0.0.1:5055"}})");
    // Points the user's configuration folder into the test's own folder, so a regions file of
    // whoever runs the test has no effect.
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", config.string());

    EXPECT_EQ(RoomRegions::load(assets.string()).endpoints.at("eu").port, 5055) << "no user file";
    // The user's file is looked for under artillery-battle in the configuration folder. The next
    // load already sees it, so the result of the load before is not reused.
    writeFile(config / "artillery-battle" / "regions.json", R"({"regions": {"eu": "127.0.0.2:6001"}})");
    EXPECT_EQ(RoomRegions::load(assets.string()).endpoints.at("eu"), (RoomEndpoint{"127.0.0.2", 6001}));
    // The port is missing, so the whole file is refused and the game's default with port 5055
    // counts again.
    writeFile(config / "artillery-battle" / "regions.json", R"({"regions": {"eu": "127.0.0.2"}})");
    EXPECT_EQ(RoomRegions::load(assets.string()).endpoints.at("eu").port, 5055) << "a broken user file is skipped";
    // The broken user file is still there and this folder has no default, so neither source gives
    // a region: the result is empty, not an error.
    EXPECT_TRUE(RoomRegions::load((folder.path() / "nowhere").string()).endpoints.empty());
}

TEST(RoomRegionsTest, TheGamesDefaultPointsEveryRegionAtThisMachine) {
    const test::TempFolder folder("kw-regions");
    // An empty folder, so no user file can stand in front of the game's default.
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", folder.path().string());
    const RoomRegions regions = RoomRegions::load(KW_DEFAULT_ASSET_DIR);
    for (const char* code : {"eu", "us", "asia", "jp", "au", "usw", "sa", "kr"}) {
        ASSERT_TRUE(regions.endpoints.count(code)) << code;
        EXPECT_EQ(regions.endpoints.at(code).host, "127.0.0.1") << code;
    }
}

TEST(RoomServiceTest, NothingListeningIsUnreachableAndFramesGoOn) {
    Device device;
    device.service.settings.endpointOverride = RoomEndpoint{"127.0.0.1", test::freeTcpPort()};
    ASSERT_TRUE(device.service.ConnectToRegion("eu", "1.0a"));
    EXPECT_EQ(device.service.state(), RoomClientState::Connecting);
    ASSERT_TRUE(device.framesUntil([&] { return !device.recorder.events.empty(); }));
    // The exact list also rules out a "connected" before the failure and a "left" for a room never
    // entered.
    EXPECT_EQ(device.recorder.events, std::vector<std::string>{"disconnected"});
    EXPECT_EQ(device.recorder.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::Unreachable});
    EXPECT_EQ(device.service.state(), RoomClientState::Disconnected);
    EXPECT_FALSE(device.service.IsConnected());
}

TEST(RoomServiceTest, AServiceThatNeverAnswersTimesOutAsUnreachableWhileFramesRun) {
    // Built before the device and so destroyed after it: the port stays open for as long as the
    // client may use it.
    const SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    Device device;
    device.service.settings.endpointOverride = RoomEndpoint{"127.0.0.1", silent.port()};
    // Well under the ten seconds framesUntil waits, so it is the service's own limit that ends the
    // attempt.
    device.service.settings.connectTimeoutSeconds = 0.3;
    ASSERT_TRUE(device.service.ConnectToRegion("eu", "1.0a"));
    const double start = device.harness.time();
    ASSERT_TRUE(device.framesUntil([&] { return !device.recorder.events.empty(); }));
    EXPECT_GT(device.harness.time(), start) << "frames ran while the service was silent";
    EXPECT_EQ(device.recorder.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::Unreachable});
}

TEST(RoomServiceTest, ARegionWithoutAddressOrABadVersionStartsNothing) {
    Device device;
    device.service.settings.regions = RoomRegions{};
    EXPECT_FALSE(device.service.ConnectToRegion("eu", "1.0a"));
    // Gives a usable address, so the two refusals that follow can only come from the version.
    device.service.settings.endpointOverride = RoomEndpoint{"127.0.0.1", test::freeTcpPort()};
    EXPECT_FALSE(device.service.ConnectToRegion("eu", "")) << "no version";
    EXPECT_FALSE(device.service.ConnectToRegion("eu", std::string(65, 'v'))) << "a version past the name limit";
    EXPECT_EQ(device.service.state(), RoomClientState::Disconnected);
    // Events are told during frames, so a few must run before an empty list means that nothing was
    // started.
    device.harness.frames(3);
    EXPECT_TRUE(device.recorder.events.empty());
}

TEST(RoomServiceTest, OutOfARoomEveryRoomOperationIsRefused) {
    Device device;
    // This device has never connected, so each request must be refused at once, by false or, for
    // LoadLevel, by a null operation; the queries answer as for nobody.
    EXPECT_FALSE(device.service.JoinRandomRoom());
    EXPECT_FALSE(device.service.CreateRoom("TestMap@1", RoomOptions{}));
    EXPECT_FALSE(device.service.LeaveRoom());
    EXPECT_FALSE(device.service.sendCall(3, "RpcChkPlayerStatus", RoomCallTarget::Others));
    EXPECT_EQ(device.service.LoadLevel("anything"), nullptr);
    EXPECT_FALSE(device.service.IsMasterClient());
    EXPECT_FALSE(device.service.IsMine(2));
    EXPECT_EQ(device.service.PlayerCount(), 0);
}

TEST(RoomServiceTest, DisconnectWhileConnectingIsTheClientsOwnAndNothingFollows) {
    const SilentListener silent;
    Device device;
    device.service.settings.endpointOverride = RoomEndpoint{"127.0.0.1", silent.port()};
    device.service.settings.connectTimeoutSeconds = 0.2;
    ASSERT_TRUE(device.service.ConnectToRegion("eu", "1.0a"));
    device.harness.frames(2);
    device.service.Disconnect();
    EXPECT_EQ(device.service.state(), RoomClientState::Disconnected);
    EXPECT_TRUE(device.recorder.events.empty()) << "told at the next poll, not inside the call";
    device.harness.frame();
    // Sleeps 300 ms, past the connect timeout of 200 ms. Had Disconnect left the attempt running,
    // the frames after it would tell a second cause, Unreachable.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    device.harness.frames(3);
    EXPECT_EQ(device.recorder.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::ClientDisconnect});
}

TEST(RoomCallTableTest, CallsWithoutReceiverWaitAndRunInOrderOnRegistration) {
    RoomCallTable table;
    std::vector<std::string> ran;
    // Two names are mixed for one object, so the later checks show that each name's calls keep
    // their order and wait for their own receiver.
    table.deliver(3, "RpcWhoBegins", 7, {std::string("playerOne")});
    table.deliver(3, "RpcSendPlayerInfo", 7, {std::string("m"), std::string("n"), 2});
    table.deliver(3, "RpcWhoBegins", 8, {std::string("playerTwo")});
    // Registration runs the held calls of this name before it returns, with the sender and
    // arguments they were delivered with: 7 first, then 8.
    table.add(3, "RpcWhoBegins", [&](RoomActor sender, const RoomValues& args) {
        ran.push_back(std::to_string(sender) + " " + std::get<std::string>(args.at(0)));
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"7 playerOne", "8 playerTwo"}));
    table.add(3, "RpcSendPlayerInfo", [&](RoomActor, const RoomValues&) { ran.emplace_back("info"); });
    EXPECT_EQ(ran.back(), "info") << "the other name waited on its own";
    table.deliver(3, "RpcWhoBegins", 9, {std::string("playerOne")});
    EXPECT_EQ(ran.back(), "9 playerOne") << "registered: runs at once";
}

TEST(RoomCallTableTest, OnlyTheNewestHeldCallsOfAnObjectAreKeptAndLeavingDropsThem) {
    RoomCallTable table;
    std::vector<std::int32_t> ran;
    const auto record = [&](RoomActor, const RoomValues& args) { ran.push_back(std::get<std::int32_t>(args.at(0))); };
    for (std::int32_t i = 0; i < 40; ++i) table.deliver(2, "sendProgress", 1, {i});
    table.deliver(3, "RpcChkPlayerStatus", 1, {-1});
    table.add(2, "sendProgress", record);
    ASSERT_EQ(ran.size(), RoomCallTable::kMaxHeldPerObject);
    // Of the calls 0 to 39 the oldest were dropped: 8 to 39 are 32 calls, the number kept for one
    // object.
    EXPECT_EQ(ran.front(), 8);
    EXPECT_EQ(ran.back(), 39);
    table.dropHeld();
    table.add(3, "RpcChkPlayerStatus", record);
    EXPECT_EQ(ran.size(), RoomCallTable::kMaxHeldPerObject) << "another object's held call went with the room";
    // Takes the receiver away, so the 99 delivered next does not run and 39 stays the last value.
    table.removeObject(2);
    table.deliver(2, "sendProgress", 1, {99});
    EXPECT_EQ(ran.back(), 39) << "an unregistered object's calls are held again";
}

// The master's request and this device's own reach a device in either order: one load each time.
TEST(RoomSceneSyncTest, TheMastersRequestAndTheDevicesOwnAreOneLoadInEitherOrder) {
    test::Harness h(test::withoutGameScenes());
    int builds = 0;
    h.registerScene("battle", [&](Scene&) { ++builds; });
    auto scope = h.enter();
    RoomSceneSync sync(h.engine().scenes());
    // Counts frames instead of real time, as no socket takes part here; ten are enough for a load
    // to finish.
    const auto settle = [&] { h.frames(10); };

    sync.requestedByMaster("battle");
    settle();
    // Pairs with the load the master already caused, so the operation returned is a finished one
    // and no scene is built again.
    EXPECT_TRUE(sync.requestedHere("battle", false)->isDone()) << "the device's own request after the load";
    settle();
    EXPECT_EQ(builds, 1);

    // The first pairing is used up, so this request belongs to a new load; the master's request
    // that follows must join it and not add a build of its own.
    const auto own = sync.requestedHere("battle", false);  // the rematch: this device first
    settle();
    sync.requestedByMaster("battle");
    settle();
    EXPECT_TRUE(own->isDone());
    EXPECT_EQ(builds, 2);

    sync.requestedByMaster("battle");  // a third time, both while it loads
    EXPECT_EQ(sync.requestedHere("battle", false), sync.operation());
    settle();
    EXPECT_EQ(builds, 3);
    // Both calls are made before a frame runs and must give the same operation, whichever the
    // compiler evaluates first; together they add one build, the fourth.
    EXPECT_EQ(sync.requestedHere("battle", true), sync.requestedHere("battle", true)) << "a repeat while loading";
    settle();
    EXPECT_EQ(builds, 4);
}
