/*
 * Checks the messages that arrive for player objects and delivers them to the battle. On the host,
 * onCommand validates a client's command and relays it as a client call. On a receiving device,
 * onClientCall finds the local copy of the player, checks the arguments and the player's place in
 * the match, and lets receive choose the handler in netplateau or interfaceMulti. A refused
 * message is normally logged and dropped, but an illegal placement ends the link. This device's
 * own shots are also matched against the queue that TarvelPlayer fills.
 */
#include "network/TarvelPlayerCalls.h"

#include <spdlog/spdlog.h>

#include "battle/netplateau.h"
#include "network/MatchController.h"
#include "network/NetMessageCheck.h"
#include "network/NetwrkManagerCustom.h"
#include "network/TarvelPlayer.h"
#include "ui/interfaceMulti.h"

using net_message::number;
using net_message::text;

namespace {

engine::LanSession& session() { return engine::LanSession::current(); }

void drop(const std::string& clientCall, const TarvelPlayer& copy, const std::string& reason) {
    spdlog::warn("LAN: dropped {} from player {}: {}", clientCall, copy.netId, reason);
}

// One of the two players of this battle, as this device knows them.
bool isInMatch(const TarvelPlayer& copy) {
    // The copy is compared by address with the two players MatchController holds. While
    // playersArePresent is false nobody qualifies, so onClientCall drops what arrives before then.
    const MatchController* match = MatchController::Instance.get();
    return match && match->playersArePresent &&
           (match->playerIsOnLocal.get() == &copy || match->playerIsRemote.get() == &copy);
}

// Without a battle object the battle counts as not over.
bool battleOver() { return netplateau::Instance && netplateau::Instance->gameState == gameStateEnum::GameOver; }

}  // namespace

void TarvelPlayerCalls::onCommand(const std::string& command, const std::string& clientCall, engine::LanNetId sender,
                                  const engine::LanArguments& arguments) {
    if (!session().isServer()) {
        spdlog::error("Command {} called on client.", command);
        return;
    }
    // Stops a malformed command before it is relayed. onClientCall checks again, because the
    // host's own messages are sent as client calls and do not pass through here.
    if (auto problem = net_message::problem(command, arguments)) {
        spdlog::warn("LAN: dropped {} from player {}: {}", command, sender, *problem);
        return;
    }
    // The call goes out under the sender's id, so the receiving devices credit the message to that
    // player and not to the host.
    session().sendClientCall(sender, clientCall, arguments);
}

void TarvelPlayerCalls::onClientCall(const std::string& clientCall, engine::LanNetId object,
                                     const engine::LanArguments& arguments) {
    if (!session().clientActive()) {
        spdlog::error("RPC {} called on server.", clientCall);
        return;
    }
    // The id is resolved first because the later checks and their log lines need the object
    // itself.
    TarvelPlayer* copy = NetwrkManagerCustom::Instance ? NetwrkManagerCustom::Instance->playerObject(object) : nullptr;
    if (!copy) {
        spdlog::warn("LAN: dropped {} for unknown player {}", clientCall, object);
        return;
    }
    if (auto problem = net_message::problem(clientCall, arguments)) {
        drop(clientCall, *copy, *problem);
        return;
    }
    if (!isInMatch(*copy)) {
        drop(clientCall, *copy, "not a player of this battle");
        return;
    }
    receive(*copy, clientCall, arguments);
}

void TarvelPlayerCalls::receive(TarvelPlayer& copy, const std::string& clientCall,
                                const engine::LanArguments& arguments) {
    netplateau* battle = netplateau::Instance.get();
    interfaceMulti* rematch = interfaceMulti::Instance.get();
    if (!battle) return;
    if (clientCall == "RpcSendPlayerInfo") {
        battle->SetOpponent(text(arguments, 0), text(arguments, 1), number(arguments, 2));
    } else if (clientCall == "RpcWhoBegins") {
        // Only the host's player may settle who begins. MatchController::Instance needs no null
        // test here, since isInMatch has already required it.
        if (MatchController::Instance->playerIsOnHost.get() != &copy) return drop(clientCall, copy, "not the host's");
        if (!battle->admitsFirstTurn(text(arguments, 0))) return drop(clientCall, copy, "no first turn now");
        battle->WhoBeginsRec(text(arguments, 0));
    } else if (clientCall == "RpcSendUnitPlacement") {
        receivePlacement(copy, arguments);
    } else if (clientCall == "RpcSendAttackCell") {
        receiveShot(copy, arguments);
    } else if (!battleOver()) {
        // The four messages of the running battle are handled above, so this test concerns the
        // rematch messages, which are refused until gameState is GameOver.
        drop(clientCall, copy, "the battle is not over");
    } else if (clientCall == "RpcSendRevenge") {
        if (!rematch) return;
        rematch->callForRevenge();
        rematch->incomingRevengeReceived = true;
    } else if (clientCall == "RpcAccepRevenge") {
        if (rematch) rematch->loadRevenge();
    }
}

void TarvelPlayerCalls::receivePlacement(TarvelPlayer& copy, const engine::LanArguments& arguments) {
    netplateau& battle = *netplateau::Instance;
    const std::string& units = text(arguments, 1);
    const std::string& cells = text(arguments, 2);
    const std::string& orientation = text(arguments, 3);
    // This test and the next concern the other player's placement only. This device's own
    // placement also comes back through the host and goes straight on to the battle. Once
    // remoteUnitsOK is set, a repeated remote placement is dropped before its rules are looked at.
    if (!copy.isLocalPlayer() && battle.remoteUnitsOK) return drop("RpcSendUnitPlacement", copy, "placed already");
    if (!copy.isLocalPlayer() && !battle.admitsPlacement(units, cells, orientation)) {
        endLinkWith(copy, "its placement breaks the rules");
        return;
    }
    battle.OpponentPlacementUnits(text(arguments, 0), units, cells, orientation);
}

void TarvelPlayerCalls::receiveShot(TarvelPlayer& copy, const engine::LanArguments& arguments) {
    const bool fromThisDevice = copy.isLocalPlayer();
    if (fromThisDevice) {
        // Only what this device sent comes back on its own player.
        if (copy.shotsInFlight_.empty() || copy.shotsInFlight_.front() != arguments)
            return drop("RpcSendAttackCell", copy, "this device sent no such shot");
        // Removed before admitsAttack is asked, so a shot the battle refuses does not stay in
        // front and block the next one. With shots A and B queued, the echo of B can match only
        // after A has been taken off.
        copy.shotsInFlight_.pop_front();
    }
    netplateau& battle = *netplateau::Instance;
    const std::string& tile = text(arguments, 0);
    const int card = number(arguments, 1);
    if (!battle.admitsAttack(fromThisDevice, tile, card))
        return drop("RpcSendAttackCell", copy, "not a shot the battle allows now");
    // The last three numbers travel with the shot, so the devices hand the same values to
    // receiveAttack and do not draw their own.
    battle.receiveAttack(fromThisDevice, tile, card, number(arguments, 2), number(arguments, 3), number(arguments, 4));
}

void TarvelPlayerCalls::endLinkWith(const TarvelPlayer& copy, const std::string& reason) {
    spdlog::warn("LAN: ending the link with player {}: {}", copy.netId, reason);
    // The host removes just that player, while a client can only stop its own side of the link.
    if (session().isServer())
        session().dropPlayer(copy.netId);
    else
        session().StopClient();
}
