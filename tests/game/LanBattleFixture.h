/*
 * Steps two complete game engines by turns, a frame of one and then a frame of the other, so that
 * a test can wait for a condition that spans both. SetUp gives them the same discovery port, open
 * loads the battle scene as host and as client and waits until each sees the players present, and
 * both moves time on from there. The games' singletons are reached through static Instance
 * members, so each helper enters its game's scope before reading them.
 */
#pragma once
// Two games on one machine, ready to play local-network battles against each other: two engines
// in this process, each with its own real sockets on loopback, discovery broadcasting to
// 127.255.255.255.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "battle/AutoPlayer.h"
#include "battle/OwnedCardsCodec.h"
#include "battle/cartesManager.h"
#include "battle/kwCase.h"
#include "battle/netplateau.h"
#include "game/NetworkBattleChecks.h"
#include "network/MatchController.h"
#include "platform/net/LanSession.h"
#include "support/FreePort.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/dialogs/DialogWinLose.h"

namespace lan_pair {

using net_battle::boardSeen;
using net_battle::seeded;

class LanBattleFixture : public ::testing::Test {
protected:
    test::Harness host{seeded(1)};
    test::Harness client{seeded(2)};
    const std::uint16_t discoveryPort = test::freeUdpPort();

    void SetUp() override {
        for (test::Harness* h : {&host, &client}) {
            auto scope = h->enter();
            h->returningPlayer();
            engine::LanSessionSettings& settings = engine::LanSession::current().settings;
            // Port 0 lets the system pick a free port, so the host needs no fixed one; the
            // discovery port must be the same on both sides.
            settings.networkPort = 0;
            settings.discoveryPort = discoveryPort;
            settings.broadcastAddress = "127.255.255.255";
        }
    }

    // With cards, each player owns every card and may play five.
    void open(bool cards) {
        for (test::Harness* h : {&host, &client}) {
            // Without cards no preference is written for either game.
            if (!cards) break;
            auto scope = h->enter();
            h->prefs().setInt("rkcoef", 5);
            ownedcards::Entries owned;
            for (std::size_t id = 0; id < owned.size(); ++id)
                owned[id] = ownedcards::markerOf(static_cast<int>(id), cartesManager::kOwnershipMultiplier);
            h->prefs().setString("poca", ownedcards::encode(owned));
        }
        // The mode has to be chosen before the scene loads, and both scenes are loaded before the
        // first shared frame.
        host.chooseMode({.cards = cards, .host = true});
        client.chooseMode({.cards = cards, .host = false});
        ASSERT_TRUE(host.loadScene("localMultiGame"));
        ASSERT_TRUE(client.loadScene("localMultiGame"));
        ASSERT_TRUE(both([this] { return present(host) && present(client); }, 15)) << "the players never met";
    }

    // Runs the two engines frame by frame until `done` holds or `seconds` of game time pass.
    bool both(const std::function<bool()>& done, double seconds) {
        const double end = host.time() + seconds;
        // The condition is tested before the clock, so one that already holds runs no frame. A
        // condition that is always false turns the call into a plain wait. The limit is read on
        // the host's clock alone.
        while (!done()) {
            if (host.time() > end) return false;
            host.frame();
            client.frame();
        }
        return true;
    }

    static bool present(test::Harness& h) {
        auto scope = h.enter();
        return MatchController::Instance && MatchController::Instance->playersArePresent;
    }
    // Unlike the other helpers this one does not test for null, so call it only once the battle
    // scene is loaded. The scope ends on return, though the reference stays usable.
    static netplateau& battle(test::Harness& h) {
        auto scope = h.enter();
        return *netplateau::Instance;
    }
    static void autoplay(test::Harness& h) {
        auto scope = h.enter();
        engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    }
    static bool idle(test::Harness& h) {
        auto scope = h.enter();
        const netplateau* b = netplateau::Instance.get();
        // A shot counts as finished only when no attack is being treated and no attacked cell is
        // still named.
        return b && !b->treatingAttack && b->CaseAttaquee.empty();
    }
    static bool over(test::Harness& h) {
        auto scope = h.enter();
        return netplateau::Instance && netplateau::Instance->gameState == gameStateEnum::GameOver;
    }
    static bool dialogShown(test::Harness& h, bool hasLeft) {
        auto scope = h.enter();
        if (hasLeft) return DialogHasLeft::Instance && DialogHasLeft::Instance->isVisible();
        return DialogWinLose::Instance && DialogWinLose::Instance->isVisible();
    }
};

}  // namespace lan_pair
