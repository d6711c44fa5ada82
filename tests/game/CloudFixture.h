#pragma once
// The cloud save's tests: the record another device saves, built by that device's own player
// store so that the currencies are in their stored forms.
#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "progression/scoreManager.h"
#include "scenes/PlayerStoreDefinition.h"
#include "services/GameServicesScript.h"
#include "support/Harness.h"

namespace cloud_test {

// What a player has on one device.
struct Progression {
    int coins = 0;
    int exper = 0;
    int mp = 0;
    // "vctr", "dfts", "vctrlm", "dftslm", "vctrom", "dftsom".
    std::array<int, 6> results{};
    std::string cards = "5-7-9";
    std::string units = "VTB_1d|TANK_1d";
    std::string cells = "R1C1|R3C4";
    std::string orientations = "0|1";
    std::string coinRewardTime = "20270101120000";
    std::string mpRewardTime = "20270102083000";
};

inline constexpr std::array<const char*, 6> kResultKeys = {"vctr", "dfts", "vctrlm", "dftslm", "vctrom", "dftsom"};

inline scoreManager& makeStore() {
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    PlayerStoreDefinition::load().applyTo(store);
    return store;
}

// Writes the progression into the current engine's preferences, the currencies through the store.
inline void play(test::Harness& h, const Progression& p) {
    auto scope = h.enter();
    scoreManager& store = makeStore();
    store.AddCoins(p.coins);
    store.AddExper(p.exper);
    store.AddMPs(p.mp);
    for (std::size_t i = 0; i < kResultKeys.size(); ++i) h.prefs().setInt(kResultKeys[i], p.results[i]);
    h.prefs().setString("poca", p.cards);
    h.prefs().setString("dicoUnits", p.units);
    h.prefs().setString("dicoCells", p.cells);
    h.prefs().setString("dicoOrientation", p.orientations);
    h.prefs().setString("QuillmoorGames_NEXTCNREWARDTIME", p.coinRewardTime);
    h.prefs().setString("QuillmoorGames_NEXTMPREWARDTIME", p.mpRewardTime);
    engine::destroyImmediate(store.gameObject());
}

// The record a device with this progression saves to the cloud.
inline std::string recordOf(const Progression& p) {
    test::Harness device(test::withoutGameScenes());
    play(device, p);
    return engine::createGameObject("GameServices").addComponent<GameServicesScript>().DonneesActuelles();
}

}  // namespace cloud_test
