// Two devices of one local-network battle as two engines in this process, the host's relay
// played by the test: every message reaches both devices in the same order. Both resolve every
// action, cards included, with the sender's random values, and must keep equal boards.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/netplateau.h"
#include "platform/core/Random.h"
#include "records/PersistentManagerScript.h"
#include "scenes/LocalMultiGameScene.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogWaitingForOpp.h"

namespace {

// Both devices use the same layout, so one set of strings serves for placing a device's own units
// and for telling it the other's.
const std::string kCells = "R2C3|R4C3|R6C2|R8C2|R5C7|R9C9";
const std::string kOrientations = "0|1|0|1|0|0";
const std::string kUnits = "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d";
// The same units in the same order as kUnits, under the names a device gives to its opponent's.
const std::string kSentUnits = "TANK_2d|RL_2d|VTB_2d|TRUCK_2d|CANNON_2d|VBL_2d";

// One engine with its own battle. The code reaches the battle through the static Instance, so m()
// is used while a guard from h.enter() is held for this device. Guards are kept in short scopes,
// and the two engines are not entered at the same time.
struct Device {
    test::Harness h;
    bool host = false;

    netplateau& m() { return *netplateau::Instance; }

    void open(bool asHost) {
        host = asHost;
        auto in = h.enter();
        // Set before the scene is loaded, so that the battle is built with this number of cards.
        h.prefs().setInt("rkcoef", 5);  // five cards each
        h.chooseMode({.cards = true, .host = asHost});
        h.registerScene("LocalFixture", [](engine::Scene&) {
            // With network off the scene opens no connection of its own; the test carries the
            // messages by calling the handlers on both devices.
            buildLocalMultiGameScene(LocalMultiGameDefinition::load(), {.network = false});
        });
        ASSERT_TRUE(h.loadScene("LocalFixture"));
        h.seconds(0.1);
    }
};

class LocalBattlePair : public ::testing::Test {
protected:
    Device host, client;

    // Follows the order of a real meeting: both boards are drawn, the first turn is announced, the
    // opponents are named, both sides place their units, and only then does each learn the other's
    // placement.
    void SetUp() override {
        host.open(true);
        client.open(false);
        for (Device* d : {&host, &client}) {
            auto in = d->h.enter();
            d->m().isHostLocalPlayer = d->host;
            d->m().drawPlateauWhenReady();
            DialogWaitingForOpp::Instance->Close();
        }
        // The host's own state decides who begins, and both devices receive the same answer. In
        // this message "playerOne" means the host, on the client too.
        const bool hostBegins = hostTurn();
        {
            auto in = host.h.enter();
            host.m().WhoBeginsRec(hostBegins ? "playerOne" : "playerTwo");
        }
        {
            auto in = client.h.enter();
            client.m().WhoBeginsRec(hostBegins ? "playerOne" : "playerTwo");
            client.m().SetOpponent("host", "Host", 5);
        }
        {
            auto in = host.h.enter();
            host.m().SetOpponent("client", "Client", 5);
        }
        // Both devices finish placing in this loop before the next one delivers any placement.
        for (Device* d : {&host, &client}) placeOwn(*d);
        for (Device* d : {&host, &client}) {
            auto in = d->h.enter();
            d->m().OpponentPlacementUnits("other device", kSentUnits, kCells, kOrientations);
        }
        settle(1);
    }

    // playerTurn is relative to the device: playerOne is the local player. On the host it
    // therefore means the host's turn, and on the client the client's.
    bool hostTurn() {
        auto in = host.h.enter();
        return host.m().playerTurn == playerTurnEnum::playerOne;
    }

    // The layout goes in as the three strings, recupPos() applies it, and demarrer() confirms it
    // after two seconds. localUnitsOK shows that the device accepted its own units.
    static void placeOwn(Device& d) {
        auto in = d.h.enter();
        d.m().dicoUnits = kUnits;
        d.m().dicoCells = kCells;
        d.m().dicoOrientation = kOrientations;
        d.m().recupPos();
        d.h.seconds(2);
        d.m().demarrer();
        ASSERT_TRUE(d.m().localUnitsOK);
    }

    // The engines advance in turn by tenths of a second, so neither gets more than one step ahead.
    // settle(1.5) makes 15 such rounds.
    void settle(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            host.h.seconds(0.1);
            client.h.seconds(0.1);
        }
    }

    // The device in turn fires at `ownName` of its opponent board ("K..Q.."), perhaps with a
    // card; the relay hands the message to both.
    void fire(Device& shooter, const std::string& tile, int card) {
        // The random values are drawn once, on the shooter, and handed to both devices; if each
        // drew its own, the boards would drift apart. A card is played before the draw, and -1
        // stands for a plain shot.
        std::array<int, 3> random{};
        {
            auto in = shooter.h.enter();
            if (card >= 0) shooter.m().playCardJ1(card);
            random = shooter.m().preBakedRandom();
        }
        for (Device* d : {&host, &client}) {
            auto in = d->h.enter();
            const bool own = d == &shooter;
            // Each device must admit the action before it resolves it, from its own side: own is
            // true on the shooter and false on the other. The host handles every message first,
            // whoever fired.
            ASSERT_TRUE(d->m().admitsAttack(own, tile, card))
                << tile << " card " << card << (own ? " on the shooter" : " on the other device") << " state "
                << static_cast<int>(d->m().gameState) << " turn " << static_cast<int>(d->m().playerTurn) << " play "
                << d->m().playWithCards;
            d->m().netAttackCase(tile, card, random[0], random[1], random[2]);
        }
    }

    // Each device's own board equals the other's copy of it, cell by cell and unit by unit.
    void expectMirrored(const std::string& when) {
        // Each device takes both parts, so all four boards are compared. A cell changes its
        // letters between the two views: R2C3 on its owner's board is K2Q3 on the opponent's copy.
        for (Device* own : {&host, &client}) {
            Device& other = own == &host ? client : host;
            for (int r = 1; r <= 9; ++r)
                for (int c = 1; c <= 9; ++c) {
                    const std::string mine = "R" + std::to_string(r) + "C" + std::to_string(c);
                    const std::string theirs = "K" + std::to_string(r) + "Q" + std::to_string(c);
                    // Read in a scope of its own, so that the owner's guard is released before the
                    // other engine is entered.
                    bool attacked = false;
                    {
                        auto in = own->h.enter();
                        attacked = own->m().findCell(mine)->Attacked;
                    }
                    auto in = other.h.enter();
                    ASSERT_EQ(attacked, other.m().findCell(theirs)->Attacked) << mine << " " << when;
                }
            for (const char* kind : {"TANK", "RL", "VTB", "TRUCK", "CANNON", "VBL"}) {
                int hits = 0;
                {
                    auto in = own->h.enter();
                    // A unit is "_1d" to its owner and "_2d" to the opponent. Comparing hits per
                    // unit catches a shot credited to the wrong unit, which equal cells alone
                    // would not show.
                    hits = own->m().findUnit(std::string(kind) + "_1d")->nombreDeCasesHit;
                }
                auto in = other.h.enter();
                ASSERT_EQ(hits, other.m().findUnit(std::string(kind) + "_2d")->nombreDeCasesHit) << kind << " " << when;
            }
        }
    }

    Device& inTurn() { return hostTurn() ? host : client; }

    gameStateEnum state(Device& d) {
        auto in = d.h.enter();
        return d.m().gameState;
    }

    // A cell of the opponent board not fired at yet, holding a unit every other time so that
    // the battle ends in a few dozen actions.
    std::string freshTarget(Device& shooter, bool aimAtUnit) {
        auto in = shooter.h.enter();
        std::vector<std::string> pool, fallback;
        for (auto& [name, cell] : shooter.m().cellsListJ2) {
            // Cells already fired at are left out, so a target is not repeated.
            if (cell->Attacked) continue;
            (cell->Occupied == aimAtUnit ? pool : fallback).push_back(name);
        }
        // When no cell of the wanted kind is left, the other kind is used, so the battle can go
        // on.
        const auto& from = pool.empty() ? fallback : pool;
        return from[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(from.size())))];
    }

    // The device may fire now: its turn, the camera settled, no action under way.
    bool ready(Device& d) {
        // playerOne is the local player, so this asks the device about its own turn. An attack
        // still being resolved, or a target cell not yet cleared, means not ready.
        auto in = d.h.enter();
        const netplateau& m = d.m();
        return m.gameState == gameStateEnum::Playing && m.playerTurn == playerTurnEnum::playerOne &&
               !m.treatingAttack && m.CaseAttaquee.empty();
    }
};

TEST_F(LocalBattlePair, AWholeBattleWithCardsKeepsBothBoardsEqual) {
    // Each side plays its cards early, defences and strikes alike, then plain shots.
    const std::array<int, 5> hostCards{14, 12, 3, 0, 9};
    // The numbers differ from the host's, so ten different cards pass through both engines.
    const std::array<int, 5> clientCards{2, 7, 6, 4, 15};
    std::size_t hostNext = 0, clientNext = 0;
    int actions = 0;
    while (state(host) != gameStateEnum::GameOver && actions < 400) {
        // Time must pass before the turn is read, and it also moves things on when the device was
        // not ready and the loop comes round again.
        settle(0.5);
        Device& shooter = inTurn();
        if (!ready(shooter)) continue;
        const bool isHost = &shooter == &host;
        std::size_t& next = isHost ? hostNext : clientNext;
        const auto& cards = isHost ? hostCards : clientCards;
        // Cards go out in list order, one per shot; after the fifth, -1 makes the remaining shots
        // plain.
        const int card = next < cards.size() ? cards[next++] : -1;
        // Even counts aim at a unit and odd ones at an empty cell, starting with a unit.
        fire(shooter, freshTarget(shooter, actions % 2 == 0), card);
        settle(1.5);
        // The count goes up here, after the shot, so the message numbers actions from 1 and the
        // next shot takes the other kind of target.
        expectMirrored("after action " + std::to_string(++actions));
        // A failed ASSERT in a helper returns from that helper alone, so the test has to stop
        // itself before playing on with unequal boards.
        if (HasFatalFailure()) return;
    }
    ASSERT_EQ(state(host), gameStateEnum::GameOver);
    ASSERT_EQ(state(client), gameStateEnum::GameOver);
    int hostDestroyed = 0, hostLost = 0;
    std::string hostWinner;
    {
        auto in = host.h.enter();
        hostDestroyed = host.m().nbrDestroyedUnit;
        hostLost = host.m().OpponentNbrDestroyedUnit;
        hostWinner = host.h.prefString("lastWinner");
        EXPECT_EQ(host.m().currentCardsLeft, 0) << "every card played";
    }
    auto in = client.h.enter();
    // The counts are crossed: what the host destroyed is what the client lost, and the other way
    // round.
    EXPECT_EQ(client.m().OpponentNbrDestroyedUnit, hostDestroyed);
    EXPECT_EQ(client.m().nbrDestroyedUnit, hostLost);
    // Each device records the winner from its own side, so equal names would mean that they
    // disagree.
    EXPECT_NE(client.h.prefString("lastWinner"), hostWinner);
    EXPECT_EQ(client.m().currentCardsLeft, 0) << "every card played";
}

}  // namespace
