#pragma once
// Two games and a real kwrooms node on loopback: two engines in this process, each with its own
// room service client pointed at the node the fixture started.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/AutoPlayer.h"
#include "battle/BattleJournal.h"
#include "battle/OwnedCardsCodec.h"
#include "battle/cartesManager.h"
#include "battle/kwCase.h"
#include "battle/oNetplateau.h"
#include "game/NetworkBattleChecks.h"
#include "platform/core/Time.h"
#include "platform/rooms/RoomService.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "support/Harness.h"
#include "support/KwroomsProcess.h"
#include "support/OnClock.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/dialogs/DialogWinLose.h"

namespace online_pair {

using net_battle::boardSeen;
using net_battle::seeded;

class OnlineFixture : public ::testing::Test {
protected:
    OnlineFixture() = default;
    // The node started with these arguments and environment (a node sharing Redis, say).
    OnlineFixture(std::vector<std::string> nodeArguments, std::vector<std::string> nodeEnvironment)
        : rooms(std::move(nodeArguments), std::move(nodeEnvironment)) {}

    test::KwroomsProcess rooms;
    test::Harness first{seeded(1)};
    test::Harness second{seeded(2)};

    void SetUp() override {
        ASSERT_TRUE(rooms.ready()) << rooms.log();
        for (test::Harness* h : {&first, &second}) pointAtNode(*h);
    }

    void pointAtNode(test::Harness& h) { pointAtNode(h, rooms.port()); }
    static void pointAtNode(test::Harness& h, std::uint16_t port) {
        auto scope = h.enter();
        h.returningPlayer();
        engine::RoomService::current().settings.endpointOverride = engine::RoomEndpoint{"127.0.0.1", port};
    }

    // Runs the two engines frame by frame until `done` holds or `seconds` of game time pass, at
    // most kPace times faster than the clock: what travels through the node takes real time,
    // which frames run flat out would outpace on a loaded machine.
    static constexpr double kPace = 25.0;
    bool both(const std::function<bool()>& done, double seconds) {
        const double start = first.time();
        const auto wallStart = std::chrono::steady_clock::now();
        while (!done()) {
            if (first.time() > start + seconds) return false;
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
            const double ahead = (first.time() - start) / kPace - wall.count();
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
            first.frame();
            second.frame();
        }
        return true;
    }

    static engine::RoomService& service(test::Harness& h) {
        auto scope = h.enter();
        return engine::RoomService::current();
    }
    static bool inRoomOf(test::Harness& h, std::int32_t players) {
        auto scope = h.enter();
        const engine::RoomService& s = engine::RoomService::current();
        return s.InRoom() && s.PlayerCount() == players;
    }

    // Both in one room: the first creates it and is its master, the second joins at random.
    void meet() {
        openRoom();
        if (!HasFatalFailure()) joinRoom();
    }
    void openRoom() {
        for (test::Harness* h : {&first, &second}) {
            auto scope = h->enter();
            ASSERT_TRUE(engine::RoomService::current().ConnectToRegion("eu", "1.0a"));
        }
        ASSERT_TRUE(onClock([this] { return connected(first) && connected(second); }, 10)) << rooms.log();
        auto scope = first.enter();
        engine::RoomOptions options;
        options.customRoomProperties = {{"KWCR0", "Test"}};
        options.customRoomPropertiesForLobby = {"KWCR0"};
        ASSERT_TRUE(engine::RoomService::current().CreateRoom("TestMap@0123456789abcdef0123456789abcdef", options));
    }
    void joinRoom() {
        ASSERT_TRUE(onClock([this] { return inRoomOf(first, 1); }, 10)) << rooms.log();
        {
            auto scope = second.enter();
            ASSERT_TRUE(engine::RoomService::current().JoinRandomRoom());
        }
        // A node sharing Redis offers a new room a moment after it opens: a join that came before
        // finds none, and the second player searches again.
        ASSERT_TRUE(onClock(
            [this] {
                auto scope = second.enter();
                engine::RoomService& s = engine::RoomService::current();
                if (s.state() == engine::RoomClientState::Connected) s.JoinRandomRoom();
                return inRoomOf(first, 2) && inRoomOf(second, 2);
            },
            10))
            << rooms.log();
    }

    // Runs the two engines until `done` holds or `seconds` of the clock pass: for what only the
    // network decides, before any battle's timers run.
    bool onClock(const std::function<bool()>& done, double seconds) {
        return test::untilOnClock(
            done,
            [&] {
                first.frame();
                second.frame();
            },
            std::chrono::duration<double>(seconds));
    }

    // With cards, each player owns every card and may play five; each has MP to spend.
    static void prepare(test::Harness& h, bool cards) {
        auto scope = h.enter();
        PersistentManagerScript::get().playWithCards = cards;
        if (!cards) return;
        h.prefs().setInt("rkcoef", 5);
        ownedcards::Entries owned;
        for (std::size_t id = 0; id < owned.size(); ++id)
            owned[id] = ownedcards::markerOf(static_cast<int>(id), cartesManager::kOwnershipMultiplier);
        h.prefs().setString("poca", ownedcards::encode(owned));
    }

    // Loads the battle on `h` with a journal of its actions open.
    static void load(test::Harness& h) {
        ASSERT_TRUE(h.loadScene("onlineMultiGame"));
        auto scope = h.enter();
        BattleJournal::open(ReplayRecord{});
        if (scoreManager::Instance) scoreManager::Instance->AddMPs(3);
    }

    // Both players met, in the battle, their boards drawn.
    void openBattle(bool cards) {
        prepare(first, cards);
        prepare(second, cards);
        meet();
        if (HasFatalFailure()) return;
        load(first);
        load(second);
        ASSERT_TRUE(both([this] { return drawn(first) && drawn(second); }, 5)) << "the boards never came";
    }

    static bool drawn(test::Harness& h) {
        auto scope = h.enter();
        return oNetplateau::Instance && !oNetplateau::Instance->cellsListJ2.empty();
    }
    static oNetplateau& battle(test::Harness& h) {
        auto scope = h.enter();
        return *oNetplateau::Instance;
    }
    static void autoplay(test::Harness& h) {
        auto scope = h.enter();
        engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    }
    // Restores the default layout on each and presses the start button once the units stand,
    // as AutoPlayer would.
    void placeAndStart(const std::vector<test::Harness*>& players) {
        const AutoPlayer defaults;
        for (test::Harness* h : players) {
            auto scope = h->enter();
            oNetplateau& m = *oNetplateau::Instance;
            m.dicoUnits = defaults.defaultUnits;
            m.dicoCells = defaults.defaultCells;
            m.dicoOrientation = defaults.defaultOrientation;
            m.recupPos();
        }
        both([] { return false; }, 1.5);
        for (test::Harness* h : players) {
            auto scope = h->enter();
            oNetplateau::Instance->demarrer();
        }
    }
    // Both placements known on both: the wait for the opponent's is over.
    bool bothPlaying() {
        const bool playing = both([this] { return !placing(first) && !placing(second); }, 5);
        both([] { return false; }, 1);  // the wait's dialog goes
        return playing;
    }
    static bool placing(test::Harness& h) {
        auto scope = h.enter();
        return oNetplateau::Instance->gameState == gameStateEnum::Position;
    }
    static bool idle(test::Harness& h) {
        auto scope = h.enter();
        const oNetplateau* b = oNetplateau::Instance.get();
        return b && !b->treatingAttack && b->CaseAttaquee.empty();
    }
    static bool over(test::Harness& h) {
        auto scope = h.enter();
        return oNetplateau::Instance && oNetplateau::Instance->gameState == gameStateEnum::GameOver;
    }
    static bool dialogShown(test::Harness& h, bool hasLeft) {
        auto scope = h.enter();
        if (hasLeft) return DialogHasLeft::Instance && DialogHasLeft::Instance->isVisible();
        return DialogWinLose::Instance && DialogWinLose::Instance->isVisible();
    }
    static int mp(test::Harness& h) {
        auto scope = h.enter();
        return scoreManager::Instance ? scoreManager::Instance->Mpoints() : -1;
    }
    static float sceneTime(test::Harness& h) {
        auto scope = h.enter();
        return engine::Time::timeSinceLevelLoad();
    }
    // The actions of `side` this device resolved, as its journal holds them.
    static std::size_t actionsOf(test::Harness& h, playerTurnEnum side) {
        auto scope = h.enter();
        const ReplayRecord* record = BattleJournal::current();
        if (!record) return 0;
        return static_cast<std::size_t>(std::count_if(record->actions.begin(), record->actions.end(),
                                                      [side](const ReplayAction& a) { return a.side == side; }));
    }
    static bool connected(test::Harness& h) {
        auto scope = h.enter();
        return engine::RoomService::current().IsConnectedAndReady();
    }
};

}  // namespace online_pair
