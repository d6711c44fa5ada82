#include "network/oNetPlayer.h"

#include <spdlog/spdlog.h>

#include "battle/oNetplateau.h"
#include "records/PersistentManagerScript.h"

namespace {

engine::RoomService& service() { return engine::RoomService::current(); }

// Every call of the battle and of the rematch; the relay answers no other name.
constexpr const char* kCallNames[] = {"RpcSendPlayerInfo",  "RpcWhoBegins",   "RpcSendUnitPlacement",
                                      "RpcSendAttackCell",  "RpcSendRevenge", "RpcAccepRevenge",
                                      "RpcChkPlayerStatus", "RpcHasLeftRoom"};

}  // namespace

void oNetPlayer::awake() {
    bindInvokable("drawBoards", &oNetPlayer::drawBoards);
    // Registered before the first frame: a call held by the service while this scene loaded
    // (the first turn, sent buffered) arrives as soon as the service is next polled.
    registerCalls();
    service().addListener(this);
}

void oNetPlayer::registerCalls() {
    for (const char* name : kCallNames)
        service().registerCall(
            kNetworkId, name,
            [this, call = std::string(name)](engine::RoomActor sender, const engine::RoomValues& args) {
                receive(call, sender, args);
            });
    registered_ = true;
}

// Both devices draw their boards on their own, about a second after their battle scene opened.
void oNetPlayer::start() { invoke("drawBoards", 1.0); }

void oNetPlayer::drawBoards() {
    if (battle) battle->drawPlateauWhenReady();
}

void oNetPlayer::onDestroy() {
    engine::RoomService* rooms = engine::RoomService::existing();
    if (!rooms) return;
    rooms->removeListener(this);
    if (registered_) rooms->unregisterObject(kNetworkId);
}

void oNetPlayer::OnLeftRoom() {
    // A rematch reload stays among the same players: nobody is told of a departure then.
    if (PersistentManagerScript::get().isRevenge || !service().IsConnected()) return;
    send("RpcHasLeftRoom", engine::RoomCallTarget::OthersBuffered);
}

void oNetPlayer::send(const std::string& name, engine::RoomCallTarget target, const engine::RoomValues& args) {
    if (!service().sendCall(kNetworkId, name, target, args)) spdlog::debug("Online: {} not sent (no room)", name);
}

void oNetPlayer::CmdSendPlayerInfo(const std::string& matchId, const std::string& nickname, int rank) {
    send("RpcSendPlayerInfo", engine::RoomCallTarget::Others, {matchId, nickname, std::int32_t{rank}});
}

void oNetPlayer::CmdWhoBegins(const std::string& playerTrn) {
    send("RpcWhoBegins", engine::RoomCallTarget::OthersBuffered, {playerTrn});
}

void oNetPlayer::CmdSendUnitPlacement(const std::string& matchId, const std::string& netDicoUnits,
                                      const std::string& netDicoCells, const std::string& netDicoOrientation) {
    send("RpcSendUnitPlacement", engine::RoomCallTarget::All,
         {matchId, netDicoUnits, netDicoCells, netDicoOrientation});
}

void oNetPlayer::CmdSendAttackCell(const std::string& tile, int oPlayedCardId, int rndm1, int rndm2, int rndm3) {
    send("RpcSendAttackCell", engine::RoomCallTarget::Others,
         {tile, std::int32_t{oPlayedCardId}, std::int32_t{rndm1}, std::int32_t{rndm2}, std::int32_t{rndm3}});
}

void oNetPlayer::CmdSendRevenge() { send("RpcSendRevenge", engine::RoomCallTarget::All); }
void oNetPlayer::CmdAccepRevenge() { send("RpcAccepRevenge", engine::RoomCallTarget::All); }
void oNetPlayer::CmdChkPlayerStatus() { send("RpcChkPlayerStatus", engine::RoomCallTarget::Others); }
void oNetPlayer::CmdHasLeftRoom() { send("RpcHasLeftRoom", engine::RoomCallTarget::Others); }
