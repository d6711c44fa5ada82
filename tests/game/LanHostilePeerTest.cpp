// A device that breaks the battle's rules, connected over loopback to an honest host: each bad
// message is dropped before it touches the board, a placement that breaks the rules ends its
// link as a departure, and a third device is refused. The honest side never crashes or stalls.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "battle/kwCase.h"
#include "battle/netplateau.h"
#include "network/MatchController.h"
#include "network/TarvelPlayer.h"
#include "platform/net/LanSession.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogHasLeft.h"

namespace {

using engine::LanArguments;
using engine::LanSession;

const std::string kCells = "R2C3|R4C3|R6C2|R8C2|R5C7|R9C9";
const std::string kUnits = "TANK_2d|RL_2d|VTB_2d|TRUCK_2d|CANNON_2d|VBL_2d";
const std::string kOrientations = "0|0|0|0|0|0";
const std::string kOwnLayout[] = {"TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d", kCells, kOrientations};

// A device with the battle's message names and nothing else: it sends what a test tells it to.
struct RogueDevice {
    test::Harness h{test::withoutGameScenes()};

    void join(std::uint16_t port) {
        auto scope = h.enter();
        TarvelPlayer::registerCalls();
        LanSession& session = LanSession::current();
        session.settings.networkAddress = "127.0.0.1";
        session.settings.networkPort = port;
        ASSERT_TRUE(session.StartClient());
    }
    void send(const std::string& name, const LanArguments& arguments) {
        auto scope = h.enter();
        EXPECT_TRUE(LanSession::current().sendCommand(name, arguments)) << name;
    }
    bool connected() {
        auto scope = h.enter();
        return LanSession::current().clientActive() && LanSession::current().players().size() == 2;
    }
};

class LanHostilePeerTest : public ::testing::Test {
protected:
    test::Harness host;
    RogueDevice rogue;

    void SetUp() override {
        {
            auto scope = host.enter();
            host.returningPlayer();
            host.prefs().setString("dicoUnits", kOwnLayout[0]);
            host.prefs().setString("dicoCells", kOwnLayout[1]);
            host.prefs().setString("dicoOrientation", kOwnLayout[2]);
            LanSession::current().settings.networkPort = 0;
            LanSession::current().settings.discoveryPort = 0;  // no beacon reaches anyone
            LanSession::current().settings.broadcastAddress = "127.255.255.255";
        }
        host.chooseMode({.cards = false, .host = true});
        ASSERT_TRUE(host.loadScene("localMultiGame"));
        ASSERT_TRUE(host.runUntil([this] { return port() != 0; }, 3));
        rogue.join(port());
        ASSERT_TRUE(pump([this] { return rogue.connected() && present(); }, 5));
    }

    std::uint16_t port() {
        auto scope = host.enter();
        return LanSession::current().listeningPort();
    }
    bool present() {
        auto scope = host.enter();
        return MatchController::Instance && MatchController::Instance->playersArePresent;
    }
    netplateau& battle() {
        auto scope = host.enter();
        return *netplateau::Instance;
    }
    bool pump(const std::function<bool()>& done, double seconds) {
        const double end = host.time() + seconds;
        while (!done()) {
            if (host.time() > end) return false;
            host.frame();
            rogue.h.frame();
        }
        return true;
    }
    void settle() {
        pump([] { return false; }, 0.5);
    }
    int cellsFiredAt() {
        auto scope = host.enter();
        int count = 0;
        for (const auto& [name, cell] : battle().cellsListJ1) count += cell && cell->Attacked ? 1 : 0;
        return count;
    }
    bool departureShown() {
        auto scope = host.enter();
        return DialogHasLeft::Instance && DialogHasLeft::Instance->isVisible();
    }
    // The host's own placement is made and the rogue's valid one sent: the battle begins.
    void startBattle() {
        {
            auto scope = host.enter();
            battle().recupPos();
        }
        host.seconds(2);
        {
            auto scope = host.enter();
            battle().demarrer();
        }
        rogue.send("CmdSendUnitPlacement", {std::string("rogueMatch"), kUnits, kCells, kOrientations});
        ASSERT_TRUE(pump([this] { return battle().gameState != gameStateEnum::Position; }, 3));
    }
};

TEST_F(LanHostilePeerTest, BadShotsAndCallsAreDroppedAndTheBattleGoesOn) {
    // Before the battle: a shot, a rematch and a first turn from a device that is not the host.
    rogue.send("CmdSendAttackCell", {std::string("K3Q5"), -1, 0, 0, 0});
    rogue.send("CmdSendRevenge", {});
    rogue.send("CmdWhoBegins", {std::string("playerTwo")});
    settle();
    EXPECT_EQ(cellsFiredAt(), 0);
    startBattle();
    {
        auto scope = host.enter();
        battle().playerTurn = playerTurnEnum::playerTwo;  // the rogue's turn
        battle().setState(gameStateEnum::Playing);
    }
    const std::vector<LanArguments> badShots = {
        {std::string("K3Q5"), -1, 0, 0},                    // a field short
        {std::string("K3Q5"), std::string("-1"), 0, 0, 0},  // the card as text
        {std::string("K0Q5"), -1, 0, 0, 0},                 // row 0
        {std::string("K10Q1"), -1, 0, 0, 0},                // row 10
        {std::string("R3C5"), -1, 0, 0, 0},                 // its own board's name
        {std::string("K3Q5"), 16, 0, 0, 0},                 // no such card
        {std::string("K3Q5"), -2, 0, 0, 0},                 // no such card
        {std::string("K3Q5"), 4, 0, 0, 0},                  // a battle without cards
        {std::string("KQ"), -1, 0, 0, 0},
    };
    for (const LanArguments& shot : badShots) rogue.send("CmdSendAttackCell", shot);
    rogue.send("CmdSendUnitPlacement", {std::string("rogueMatch"), kUnits, kCells, kOrientations});  // twice
    rogue.send("CmdAccepRevenge", {});  // the battle is not over
    settle();
    EXPECT_EQ(cellsFiredAt(), 0);
    EXPECT_FALSE(departureShown());
    // A rule-abiding shot still resolves, as its sender named it.
    rogue.send("CmdSendAttackCell", {std::string("K1Q1"), -1, 0, 0, 0});
    EXPECT_TRUE(pump([this] { return cellsFiredAt() == 1; }, 3));
    {
        auto scope = host.enter();
        EXPECT_TRUE(battle().findCell("R1C1")->Attacked);
    }
    // Out of turn: once the turn is the host's, the rogue's shots are refused.
    {
        auto scope = host.enter();
        battle().playerTurn = playerTurnEnum::playerOne;
    }
    settle();
    rogue.send("CmdSendAttackCell", {std::string("K9Q9"), -1, 0, 0, 0});
    settle();
    EXPECT_EQ(cellsFiredAt(), 1);
}

TEST_F(LanHostilePeerTest, APlacementThatBreaksTheRulesEndsTheLinkAsADeparture) {
    const std::string overlapping = "R2C3|R2C3|R6C2|R8C2|R5C7|R9C9";
    rogue.send("CmdSendUnitPlacement", {std::string("rogueMatch"), kUnits, overlapping, kOrientations});
    EXPECT_TRUE(pump([this] { return departureShown(); }, 3));
    EXPECT_FALSE(rogue.connected());
}

TEST_F(LanHostilePeerTest, APeerThatFloodsIsDroppedAsADeparture) {
    for (int i = 0; i < 500; ++i) rogue.send("CmdSendRevenge", {});
    EXPECT_TRUE(pump([this] { return departureShown(); }, 3));
    EXPECT_FALSE(rogue.connected());
}

TEST_F(LanHostilePeerTest, AThirdDeviceIsRefused) {
    RogueDevice third;
    third.join(port());
    pump(
        [&] {
            third.h.frame();
            return false;
        },
        1);
    EXPECT_FALSE(third.connected());
    EXPECT_TRUE(rogue.connected());
    auto scope = host.enter();
    EXPECT_EQ(MatchController::Instance->playersList.size(), 2u);
}

}  // namespace
