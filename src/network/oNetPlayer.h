#pragma once
// The relay object of an online battle: every call of the battle leaves through it to a fixed
// target and arrives on the other device's copy, which has the same network identity because
// both devices load the same scene. What arrives is checked before it reaches the battle.
#include <string>

#include "platform/core/Component.h"
#include "platform/rooms/RoomService.h"

class oNetplateau;
class oInterfaceMulti;

class oNetPlayer : public engine::Component, public engine::RoomListener {
public:
    static constexpr engine::RoomObjectId kNetworkId = 3;

    engine::Ref<oNetplateau> battle;
    engine::Ref<oInterfaceMulti> rematch;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void CmdSendPlayerInfo(const std::string& matchId, const std::string& nickname, int rank);
    void CmdWhoBegins(const std::string& playerTrn);
    void CmdSendUnitPlacement(const std::string& matchId, const std::string& netDicoUnits,
                              const std::string& netDicoCells, const std::string& netDicoOrientation);
    void CmdSendAttackCell(const std::string& tile, int oPlayedCardId, int rndm1, int rndm2, int rndm3);
    void CmdSendRevenge();
    void CmdAccepRevenge();
    void CmdChkPlayerStatus();
    void CmdHasLeftRoom();

    // The receivers, run on this device's copy for what the other device (or this one, for the
    // calls to all) sent.
    void RpcSendPlayerInfo(const std::string& matchId, const std::string& nickname, int rank);
    void RpcWhoBegins(const std::string& playerTrn);
    void RpcSendUnitPlacement(const std::string& matchId, const std::string& netDicoUnits,
                              const std::string& netDicoCells, const std::string& netDicoOrientation);
    void RpcSendAttackCell(const std::string& tile, int oPlayedCardId, int rndm1, int rndm2, int rndm3);
    void RpcSendRevenge();
    void RpcAccepRevenge();
    void RpcChkPlayerStatus();
    void RpcHasLeftRoom();

    // The service's event: this device is out of the room.
    void OnLeftRoom() override;

private:
    void send(const std::string& name, engine::RoomCallTarget target, const engine::RoomValues& args = {});
    void registerCalls();
    // Checks one arrival and hands it to its receiver; anything the battle cannot use is dropped
    // with a log line, a placement that breaks the rules ends the battle with its sender.
    void receive(const std::string& name, engine::RoomActor sender, const engine::RoomValues& args);
    void dispatch(const std::string& name, engine::RoomActor sender, const engine::RoomValues& args);
    void receivePlacement(engine::RoomActor sender, const engine::RoomValues& args);
    void receiveShot(engine::RoomActor sender, const engine::RoomValues& args);
    void drawBoards();
    bool registered_ = false;
};
