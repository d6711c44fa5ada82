// A real kwrooms node on a loopback port and clients speaking frames to it: rooms meet, calls and
// state reach the right devices, the master passes on, pools stay apart, and a client that breaks
// a rule is closed without anyone else noticing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/rooms/RoomFrame.h"
#include "support/KwroomsProcess.h"
#include "support/RoomTestClient.h"

using engine::RoomCallTarget;
using engine::RoomFrame;
using engine::RoomFrameKind;
using test::roomCall;
using test::roomFrame;
using test::RoomTestClient;

namespace {

// Starts a node of its own for each test, as googletest builds a new fixture every time, so rooms
// and actors cannot carry over from one test to another. Clients made by client() have already
// said hello; joinOf seats a second one and takes the notice of it, and logShows covers outcomes
// that are visible only in the node's log.
class KwroomsServerTest : public ::testing::Test {
protected:
    test::KwroomsProcess node;

    // A fatal failure in SetUp makes googletest skip the test body, so a node that did not start
    // is reported once, with its log.
    void SetUp() override { ASSERT_TRUE(node.ready()) << node.log(); }

    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
    // after a failed hello the test still goes on with the client. The defaults put clients made
    // without arguments in the same region and version, so that they can meet.
    std::unique_ptr<RoomTestClient> client(const std::string& region = "eu", const std::string& version = "1.0a") {
        auto c = std::make_unique<RoomTestClient>(node.port());
        EXPECT_TRUE(c->connected());
        EXPECT_NE(c->hello(region, version), 0);
        return c;
    }
    // `b` joins the room `a` just created, and `a` hears of it.
    static void joinOf(RoomTestClient& a, RoomTestClient& b) {
        // joinRandom names no room, so the room of `a` must be the one that is open when this is
        // called.
        const auto joined = b.joinRandom();
        // A failed ASSERT here leaves joinOf alone; the calling test runs on and fails at its next
        // step.
        ASSERT_TRUE(joined && joined->kind == RoomFrameKind::Joined);
        // Takes the notice out of the way, so that a later receive or quiet on `a` is about what
        // the test itself does.
        ASSERT_TRUE(a.receive(RoomFrameKind::ActorJoined));
    }
    // The node writes its log as it goes: waits a little for a line.
    bool logShows(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // The log is searched before the clock is checked, so a line that is already there is
        // found at once.
        while (node.log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    static RoomFrame state(std::int32_t object, std::vector<engine::RoomValue> values) {
        RoomFrame f = roomFrame(RoomFrameKind::State);
        f.object = object;
        f.values = std::move(values);
        return f;
    }
};

TEST_F(KwroomsServerTest, TheCreatorIsMasterAndARandomJoinerMeetsIt) {
    auto a = client();
    auto b = client();
    ASSERT_TRUE(a->createRoom("TestMap@1"));
    const auto joined = b->joinRandom();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->kind, RoomFrameKind::Joined);
    EXPECT_EQ(joined->text, "TestMap@1");
    EXPECT_EQ(joined->master, a->actor());
    // The comparison is exact: the joiner is in the list itself, after the creator.
    EXPECT_EQ(joined->actors, (std::vector<std::int32_t>{a->actor(), b->actor()}));
    EXPECT_EQ(joined->properties, (std::vector<std::pair<std::string, std::string>>{{"KWCR0", "Test"}}));
    const auto arrived = a->receive(RoomFrameKind::ActorJoined);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->actor, b->actor());
}

TEST_F(KwroomsServerTest, EachTargetReachesItsDevices) {
    auto master = client();
    auto sender = client();
    auto third = client();
    // Three seats are asked for, so that master, sender and a third device can sit together.
    ASSERT_TRUE(master->createRoom("three", 3));
    joinOf(*master, *sender);
    joinOf(*master, *third);
    // The sender was seated before the third device came and was told of it too; left unread, that
    // notice would break the quiet checks on the sender below.
    ASSERT_TRUE(sender->receive(RoomFrameKind::ActorJoined));
    struct Case {
        RoomCallTarget target;
        bool masterHears, thirdHears;
    };
    // The sender is not the master, so the rows can tell the targets apart: All and Others reach
    // both other devices, Master reaches the master and not the third.
    for (const Case& c :
         {Case{RoomCallTarget::All, true, true}, Case{RoomCallTarget::Others, true, true},
          Case{RoomCallTarget::OthersBuffered, true, true}, Case{RoomCallTarget::Master, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.target));
        ASSERT_TRUE(sender->send(roomCall(3, "RpcSendAttackCell", c.target, {std::string("K1Q2"), -1, 1, 2, 3})));
        for (auto [device, hears] : {std::pair{master.get(), c.masterHears}, std::pair{third.get(), c.thirdHears}}) {
            // A device that should not hear is not waited for here; the quiet check after the loop
            // covers it.
            if (!hears) continue;
            const auto got = device->receive();
            ASSERT_TRUE(got && got->kind == RoomFrameKind::Call);
            EXPECT_EQ(got->actor, sender->actor());
            EXPECT_EQ(got->object, 3);
            EXPECT_EQ(got->text, "RpcSendAttackCell");
            EXPECT_EQ(got->values, (std::vector<engine::RoomValue>{std::string("K1Q2"), -1, 1, 2, 3}));
        }
        // In the Master row this shows that the call did not leak to the third device, in the
        // others that it came once.
        EXPECT_TRUE(third->quiet(std::chrono::milliseconds(100)));
        EXPECT_TRUE(sender->quiet(std::chrono::milliseconds(100)));  // its own receiver runs on the device
    }
    // The master's call to the master runs on the master alone.
    ASSERT_TRUE(master->send(roomCall(1, "AcceptMaster", RoomCallTarget::Master)));
    // The sender is the device to watch here, being in the room without being its master.
    EXPECT_TRUE(sender->quiet());
    EXPECT_TRUE(master->quiet(std::chrono::milliseconds(100)));
}

// A placement is the longest call: it arrives in pieces and is relayed whole.
TEST_F(KwroomsServerTest, ALongCallIsRelayedWhole) {
    auto a = client();
    auto b = client();
    ASSERT_TRUE(a->createRoom("r"));
    joinOf(*a, *b);
    // The four strings come to 40 + 3 * 1000 = 3040 characters before any framing.
    const std::vector<engine::RoomValue> placement{std::string(40, 'm'), std::string(1000, 'u'), std::string(1000, 'c'),
                                                   std::string(1000, 'o')};
    // Two go out back to back, so a node that lost track of where one message ends would spoil the
    // second.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(a->send(roomCall(3, "RpcSendUnitPlacement", RoomCallTarget::All, placement)));
    for (int i = 0; i < 2; ++i) {
        const auto got = b->receive();
        ASSERT_TRUE(got && got->kind == RoomFrameKind::Call);
        EXPECT_EQ(got->values, placement);
    }
}

TEST_F(KwroomsServerTest, ABufferedCallReachesWhoJoinsLater) {
    auto a = client();
    auto witness = client();  // once it has both calls, the node has dealt with them
    // The third seat stays free for the client that joins after the calls.
    ASSERT_TRUE(a->createRoom("r", 3));
    joinOf(*a, *witness);
    ASSERT_TRUE(a->send(roomCall(3, "RpcWhoBegins", RoomCallTarget::OthersBuffered, {std::string("playerOne")})));
    ASSERT_TRUE(a->send(roomCall(3, "RpcChkPlayerStatus", RoomCallTarget::Others)));  // not kept
    // Both calls are awaited before `b` exists. Otherwise `b` could be seated while one was still
    // on its way and get it live, which would prove nothing about keeping.
    ASSERT_TRUE(witness->receive(RoomFrameKind::Call));
    ASSERT_TRUE(witness->receive(RoomFrameKind::Call));
    auto b = client();
    ASSERT_TRUE(b->joinRandom());
    const auto kept = b->receive();
    ASSERT_TRUE(kept && kept->kind == RoomFrameKind::Call);
    EXPECT_EQ(kept->text, "RpcWhoBegins");
    // A kept call still carries the actor who made it, not the node or the newcomer.
    EXPECT_EQ(kept->actor, a->actor());
    // Silence after the one kept call shows that the call to Others was not stored.
    EXPECT_TRUE(b->quiet());
}

TEST_F(KwroomsServerTest, StateAndSceneLoadsOfTheMasterReachTheOthers) {
    auto a = client();
    auto b = client();
    ASSERT_TRUE(a->createRoom("r"));
    joinOf(*a, *b);
    ASSERT_TRUE(a->send(state(2, {1, 2})));
    const auto values = b->receive();
    ASSERT_TRUE(values && values->kind == RoomFrameKind::State);
    EXPECT_EQ(values->actor, a->actor());
    EXPECT_EQ(values->object, 2);
    EXPECT_EQ(values->values, (std::vector<engine::RoomValue>{1, 2}));
    RoomFrame load = roomFrame(RoomFrameKind::LoadScene);
    load.text = "onlineMultiGame";
    ASSERT_TRUE(a->send(load));
    const auto loaded = b->receive();
    ASSERT_TRUE(loaded && loaded->kind == RoomFrameKind::LoadScene);
    EXPECT_EQ(loaded->text, "onlineMultiGame");
    // Neither the state nor the scene load comes back to the master that sent it.
    EXPECT_TRUE(a->quiet());
}

// The master role passes to the oldest remaining device, whether the master leaves or vanishes.
TEST_F(KwroomsServerTest, TheMasterPassesToTheOldestWhenItLeavesOrVanishes) {
    auto a = client();
    auto b = client();
    auto c = client();
    // The order of joining matters: `b` sits before `c` and so is the next in line.
    ASSERT_TRUE(a->createRoom("r", 3));
    joinOf(*a, *b);
    joinOf(*a, *c);
    ASSERT_TRUE(a->send(roomFrame(RoomFrameKind::Leave)));
    EXPECT_TRUE(a->receive(RoomFrameKind::Left));
    // Both remaining devices must be told the same new master in the notice of the leaving itself.
    for (RoomTestClient* other : {b.get(), c.get()}) {
        const auto left = other->receive(RoomFrameKind::ActorLeft);
        ASSERT_TRUE(left);
        EXPECT_EQ(left->actor, a->actor());
        EXPECT_EQ(left->master, b->actor());
    }
    // The new master may send what only a master may.
    ASSERT_TRUE(b->send(roomCall(1, "AcceptAll", RoomCallTarget::All)));
    // The node would close a sender that lacks the right, so the call arriving at `c` shows that
    // the node itself takes `b` for the master.
    EXPECT_TRUE(c->receive(RoomFrameKind::Call));
    // Drops the connection with no Leave frame, so the node has to notice the loss by itself.
    b->abort();
    const auto vanished = c->receive(RoomFrameKind::ActorLeft);
    ASSERT_TRUE(vanished);
    EXPECT_EQ(vanished->actor, b->actor());
    // `c` is the last one left and becomes master of a room with nobody else in it.
    EXPECT_EQ(vanished->master, c->actor());
}

TEST_F(KwroomsServerTest, AVanishedClientsSeatIsFoundAgain) {
    auto a = client();
    auto b = client();
    ASSERT_TRUE(a->createRoom("r"));
    joinOf(*a, *b);
    b->abort();
    // The notice tells that the node has given up the seat. Without this wait `c` could ask first
    // and find the room still full.
    ASSERT_TRUE(a->receive(RoomFrameKind::ActorLeft));
    auto c = client();
    const auto joined = c->joinRandom();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->kind, RoomFrameKind::Joined);
}

// A device gone without a word (no reset, no close) stops answering the node's pings.
TEST_F(KwroomsServerTest, ASilentClientIsClosedAndItsSeatFreed) {
    auto a = client();
    auto b = client();
    ASSERT_TRUE(a->createRoom("r"));
    joinOf(*a, *b);
    // b no longer reads, so it answers no ping; a reads, so it does.
    const auto left = a->receive(RoomFrameKind::ActorLeft, std::chrono::seconds(20));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, b->actor());
    // A reset would free the seat as well; the log line shows that the time-out was the cause.
    EXPECT_TRUE(logShows("idle time-out"));
}

TEST_F(KwroomsServerTest, OnlyEqualVersionsInOneRegionMeet) {
    auto a = client("eu", "1.0a");
    ASSERT_TRUE(a->createRoom("r"));
    // Each pair differs from the room's in one part, the version or the region, so each part is
    // shown to keep clients apart by itself.
    for (auto [region, version] : {std::pair{"eu", "1.0b"}, std::pair{"us", "1.0a"}}) {
        auto other = client(region, version);
        const auto answer = other->joinRandom();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->kind, RoomFrameKind::JoinRandomFailed) << region << " " << version;
    }
    // A matching client does get in, so the refusals above were not due to a room that nobody
    // could find.
    auto same = client("eu", "1.0a");
    const auto joined = same->joinRandom();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->kind, RoomFrameKind::Joined);
}

TEST_F(KwroomsServerTest, OfThreeRacingForOneRoomTwoSitAndTheThirdOpensItsOwn) {
    auto a = client();
    auto b = client();
    auto c = client();
    ASSERT_TRUE(a->createRoom("first"));
    // Both requests are sent before either answer is read, so they can be under way together;
    // joinRandom would wait for the first answer.
    ASSERT_TRUE(b->send(roomFrame(RoomFrameKind::JoinRandom)));
    ASSERT_TRUE(c->send(roomFrame(RoomFrameKind::JoinRandom)));
    const auto answerB = b->receive();
    const auto answerC = c->receive();
    ASSERT_TRUE(answerB && answerC);
    // Which of the two wins depends on timing, so the roles are worked out from the answers.
    const bool bSat = answerB->kind == RoomFrameKind::Joined;
    RoomTestClient& loser = bSat ? *c : *b;
    EXPECT_NE(answerB->kind, answerC->kind);
    EXPECT_EQ((bSat ? answerC : answerB)->kind, RoomFrameKind::JoinRandomFailed);
    // The loser opens its room on the same connection: a failed search leaves the client free to
    // go on.
    ASSERT_TRUE(loser.createRoom("second"));
    auto d = client();
    const auto joined = d->joinRandom();
    ASSERT_TRUE(joined);
    // "first" has no seat left, so the newcomer can only have found the loser's room.
    EXPECT_EQ(joined->text, "second");
}

TEST_F(KwroomsServerTest, AHiddenRoomIsNotFoundUntilShownAgain) {
    auto a = client();
    auto witness = client();  // a call of the master's reaching it shows the node has read what came before
    auto b = client();
    // With three seats one stays free after the witness, so a refusal in the first round is due to
    // hiding and not to a full room.
    ASSERT_TRUE(a->createRoom("r", 3));
    joinOf(*a, *witness);
    // Hidden must come before shown: in the second round `b` takes the seat and could not search
    // again.
    for (const bool visible : {false, true}) {
        RoomFrame setVisible = roomFrame(RoomFrameKind::SetVisible);
        setVisible.visible = visible;
        ASSERT_TRUE(a->send(setVisible));
        // Sent after setVisible on the same connection, so it is handled after it. `b` asks over
        // another connection, where nothing orders its request against the master's frames.
        ASSERT_TRUE(a->send(roomCall(3, "RpcChkPlayerStatus", RoomCallTarget::Others)));
        ASSERT_TRUE(witness->receive(RoomFrameKind::Call));
        const auto answer = b->joinRandom();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->kind, visible ? RoomFrameKind::Joined : RoomFrameKind::JoinRandomFailed);
    }
}

// One way to break a rule: `hello` and `inRoom` say how far the client is brought before `act`
// runs. A case with `inRoom` needs `hello` as well.
struct Hostile {
    const char* name;
    const char* reason;  // in the error frame, or for a cut at the WebSocket layer the node's log
    bool hello;
    bool inRoom;  // seated in the bystander's room, not its master
    std::function<void(RoomTestClient&)> act;
};

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<Hostile> hostileCases() {
    using engine::RoomCallTarget;
    // The frame is captured by value because the action runs after hostileCases has returned and
    // its local frames are gone.
    auto sends = [](RoomFrame frame) { return [frame](RoomTestClient& c) { c.send(frame); }; };
    RoomFrame hello = roomFrame(RoomFrameKind::Hello);
    hello.text = "1.0a";
    hello.region = "eu";
    RoomFrame welcome = roomFrame(RoomFrameKind::Welcome);
    welcome.actor = 1;
    RoomFrame hide = roomFrame(RoomFrameKind::SetVisible);
    hide.visible = false;
    RoomFrame load = roomFrame(RoomFrameKind::LoadScene);
    load.text = "MainMenu";
    RoomFrame values = roomFrame(RoomFrameKind::State);
    values.object = 2;
    values.values = {1, 2};
    // The frames come close to valid ones, so that the rule meant is the one that is met. The
    // wrong argument types, for instance, are five numbers: the count suits RpcSendAttackCell, but
    // its first argument is a string.
    return {
        {"garbage", "undecodable", true, true, [](RoomTestClient& c) { c.sendBytes(bytesOf("\xc1\xff not a frame")); }},
        {"oversized", "oversized frame", true, true,
         [](RoomTestClient& c) { c.sendBytes(std::vector<std::uint8_t>(engine::RoomFrameCodec::kMaxFrameBytes + 1)); }},
        {"unknown kind", "undecodable", true, true,
         [](RoomTestClient& c) { c.sendBytes(bytesOf("\x81\xa1k\xa4nope")); }},
        {"a server's kind", "may not send", true, true, sends(welcome)},
        {"before hello", "before hello", false, false, sends(roomCall(3, "RpcSendRevenge", RoomCallTarget::All))},
        {"second hello", "second hello", true, false, sends(hello)},
        {"call in no room", "in no room", true, false, sends(roomCall(3, "RpcSendRevenge", RoomCallTarget::All))},
        {"unknown call", "unknown call", true, true, sends(roomCall(3, "RpcGiveMeCoins", RoomCallTarget::All))},
        {"wrong argument types", "wrong arguments", true, true,
         sends(roomCall(3, "RpcSendAttackCell", RoomCallTarget::Others, {1, 2, 3, 4, 5}))},
        {"missing argument", "wrong arguments", true, true, sends(roomCall(1, "sendProgress", RoomCallTarget::All))},
        {"master-only call", "LoadSceneAll from a non-master", true, true,
         sends(roomCall(1, "LoadSceneAll", RoomCallTarget::All))},
        {"state of a non-master", "state from a non-master", true, true, sends(values)},
        {"scene load of a non-master", "loadScene from a non-master", true, true, sends(load)},
        {"setVisible of a non-master", "setVisible from a non-master", true, true, sends(hide)},
        {"join while in a room", "while in a room", true, true, sends(roomFrame(RoomFrameKind::JoinRandom))},
        {"flood", "rate limit", true, true,
         [](RoomTestClient& c) {
             // A seated client may make this call, so it is the number of calls that breaks the
             // rule. The loop ends early once a send fails, which is what happens when the node
             // closes the connection.
             for (int i = 0; i < 2000 && c.send(roomCall(3, "RpcChkPlayerStatus", RoomCallTarget::Others)); ++i) {}
         }},
    };
}

// Each bad frame closes its sender with a reason; the bystander's room goes on with a newcomer.
TEST_F(KwroomsServerTest, ABadFrameClosesOnlyItsSender) {
    int round = 0;
    for (const Hostile& h : hostileCases()) {
        SCOPED_TRACE(h.name);
        // Each round has its own bystander and room, so what one case did to a room cannot colour
        // the next.
        auto bystander = client();
        ASSERT_TRUE(bystander->createRoom("room" + std::to_string(++round)));
        // Made directly and not by client(), which would say hello even for the case that must
        // not.
        RoomTestClient hostile(node.port());
        if (h.hello) {
            ASSERT_NE(hostile.hello(), 0);
        }
        if (h.inRoom) joinOf(*bystander, hostile);
        h.act(hostile);
        ASSERT_TRUE(hostile.closedByServer());
        // An error frame gives the reason to the client; where none came, the reason has to be in
        // the node's log.
        if (hostile.errorReason().empty())
            EXPECT_TRUE(logShows(h.reason)) << node.log();
        else
            EXPECT_NE(hostile.errorReason().find(h.reason), std::string::npos) << hostile.errorReason();
        // Outside the room the bystander is told nothing, so waiting for a notice would fail.
        if (h.inRoom) {
            const auto left = bystander->receive(RoomFrameKind::ActorLeft);
            ASSERT_TRUE(left);
            EXPECT_EQ(left->master, bystander->actor());
        }
        auto newcomer = client();
        // In the cases with `inRoom` this also shows that the closed client's seat is free again.
        joinOf(*bystander, *newcomer);
        ASSERT_TRUE(bystander->send(roomCall(3, "RpcChkPlayerStatus", RoomCallTarget::Others)));
        EXPECT_TRUE(newcomer->receive(RoomFrameKind::Call));
    }
    EXPECT_NE(node.log().find("closing client"), std::string::npos);
    EXPECT_EQ(node.log().find("RpcGiveMeCoins"), std::string::npos);  // reasons, never contents
}

}  // namespace
