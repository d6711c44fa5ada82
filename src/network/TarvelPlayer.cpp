/*
 * Sends the battle's messages over the local-network session and passes the object's life events
 * on to MatchController. Each CallCmd method packs its values into one argument list and gives it
 * to send with a base name. registerCalls ties the prefixed forms of these names to
 * TarvelPlayerCalls, which reads the values back by position, so the order of arguments must agree
 * on both sides.
 */
#include "network/TarvelPlayer.h"

#include <spdlog/spdlog.h>

#include "battle/netplateau.h"
#include "battle/sharedData.h"
#include "network/MatchController.h"
#include "network/NetMessageCheck.h"
#include "network/TarvelPlayerCalls.h"

namespace {

engine::LanSession& session() { return engine::LanSession::current(); }

}  // namespace

bool TarvelPlayer::isServer() const { return session().isServer(); }

// A netId of 0 means that no session id has been set, so such an object never counts as local and
// send refuses it.
bool TarvelPlayer::isLocalPlayer() const { return netId != 0 && session().isLocalPlayer(netId); }

void TarvelPlayer::registerCalls() {
    engine::LanSession& s = session();
    for (const char* base : net_message::kNames) {
        const std::string command = std::string("Cmd") + base;
        const std::string clientCall = std::string("Rpc") + base;
        // Testing the command name is enough, since both names are registered together; a repeated
        // call therefore adds nothing.
        if (s.isRegistered(command)) continue;
        // The handlers capture copies of the names because the loop's strings are gone by the time
        // a message arrives.
        s.registerCommand(command, [command, clientCall](engine::LanNetId sender, const engine::LanArguments& args) {
            TarvelPlayerCalls::onCommand(command, clientCall, sender, args);
        });
        s.registerClientCall(clientCall, [clientCall](engine::LanNetId object, const engine::LanArguments& args) {
            TarvelPlayerCalls::onClientCall(clientCall, object, args);
        });
    }
}

void TarvelPlayer::OnStartClient() {
    if (MatchController::Instance) MatchController::Instance->OnPlayerStarted(*this);
}

void TarvelPlayer::OnStartLocalPlayer() {
    StartedLocal = true;
    if (MatchController::Instance) MatchController::Instance->OnPlayerStartedLocal(*this);
    if (!isServer()) return;
    // The host knows it hosts before the other player arrives.
    if (netplateau::Instance) netplateau::Instance->isHostLocalPlayer = true;
    if (GamePlateauManager* manager = sharedData::manager()) manager->isHostLocalPlayer = true;
}

void TarvelPlayer::OnNetworkDestroy() {
    if (MatchController::Instance) MatchController::Instance->OnPlayerDestroyed(*this);
}

void TarvelPlayer::send(const std::string& name, const engine::LanArguments& arguments) {
    if (!isLocalPlayer()) {
        spdlog::warn("LAN: {} asked of a player object that is not this device's; nothing sent", name);
        return;
    }
    // "WhoBegins" leaves the host directly as "RpcWhoBegins". From a client it leaves as
    // "CmdWhoBegins", which onCommand on the host turns into the same client call.
    const bool sent = isServer() ? session().sendClientCall(netId, "Rpc" + name, arguments)
                                 : session().sendCommand("Cmd" + name, arguments);
    if (!sent) spdlog::warn("LAN: {} could not be sent", name);
}

void TarvelPlayer::CallCmdSendPlayerInfo(const std::string& matchId, const std::string& nickname, int rank) {
    send("SendPlayerInfo", {matchId, nickname, rank});
}

void TarvelPlayer::CallCmdWhoBegins(const std::string& playerTrn) { send("WhoBegins", {playerTrn}); }

void TarvelPlayer::CallCmdSendUnitPlacement(const std::string& matchId, const std::string& netDicoUnits,
                                            const std::string& netDicoCells, const std::string& netDicoOrientation) {
    send("SendUnitPlacement", {matchId, netDicoUnits, netDicoCells, netDicoOrientation});
}

void TarvelPlayer::CallCmdSendAttackCell(const std::string& tile, int oPlayedCardId, int rndm1, int rndm2, int rndm3) {
    const engine::LanArguments arguments{tile, oPlayedCardId, rndm1, rndm2, rndm3};
    // Queued before sending because receiveShot compares the returning shot with the front of this
    // queue; an echo that arrived before the entry was stored would be dropped.
    shotsInFlight_.push_back(arguments);
    send("SendAttackCell", arguments);
}

void TarvelPlayer::CallCmdSendRevenge() { send("SendRevenge", {}); }

void TarvelPlayer::CallCmdAccepRevenge() { send("AccepRevenge", {}); }
