/*
 * Collects the player objects as they appear and, once the local one and another are known,
 * assigns the remote, host and client roles and has the battle draw its board. Both arrival
 * callbacks end in Configure(), so they may come in either order. When a player object goes, the
 * battle is told that the opponent has left, unless a rematch or a quit explains it.
 */
#include "network/MatchController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "battle/netplateau.h"
#include "network/TarvelPlayer.h"
#include "platform/core/Singleton.h"
#include "records/PersistentManagerScript.h"
#include "ui/dialogs/DialogWaitingForOpp.h"

void MatchController::awake() { engine::registerNewest(Instance, *this); }

void MatchController::OnPlayerStarted(TarvelPlayer& sender) {
    if (netplateau::Instance) netplateau::Instance->thisPlayerInitQuit = false;
    // A third device's object never joins: the battle keeps its two players.
    if (playersList.size() > 1) return;
    playersList.emplace_back(sender);
    Configure();
}

void MatchController::OnPlayerStartedLocal(TarvelPlayer& sender) {
    playerIsOnLocal.reset(&sender);
    Configure();
}

void MatchController::Configure() {
    // playersArePresent is never cleared here, so the roles are assigned and the battle started
    // only once.
    if (!playerIsOnLocal || playersList.size() < 2 || playersArePresent) return;
    const auto remote = std::find_if(playersList.begin(), playersList.end(),
                                     [this](const engine::Ref<TarvelPlayer>& p) { return p && p != playerIsOnLocal; });
    if (remote == playersList.end()) return;
    playerIsRemote = *remote;
    // The local object's server flag settles both roles: if it is the server, the remote player is
    // the client, and otherwise the reverse.
    const bool server = playerIsOnLocal->isServer();
    playerIsOnHost = server ? playerIsOnLocal : playerIsRemote;
    playerIsClient = server ? playerIsRemote : playerIsOnLocal;
    playersArePresent = true;
    if (netplateau::Instance) netplateau::Instance->drawPlateauWhenReady();
    if (DialogWaitingForOpp::Instance) DialogWaitingForOpp::Instance->Close();
}

void MatchController::OnPlayerDestroyed(TarvelPlayer& sender) {
    const bool wasInMatch = playersArePresent && (playerIsOnLocal == &sender || playerIsRemote == &sender);
    // Empty references are swept out along with the sender, so they do not count towards the two
    // players.
    std::erase_if(playersList, [&sender](const engine::Ref<TarvelPlayer>& p) { return !p || p == &sender; });
    const PersistentManagerScript& record = PersistentManagerScript::get();
    netplateau* battle = netplateau::Instance.get();
    if (record.isRevenge || !battle || battle->thisPlayerInitQuit) return;
    // Both objects go when this device loses its link; the departure is told once.
    if (!wasInMatch || departureTold_) return;
    departureTold_ = true;
    spdlog::info("LAN: the other player has left");
    battle->oppHasLeft();
}
