#pragma once
// A device's networked player in a local-network battle: one object per connected device on
// every device. Every message of the battle is sent through this device's own one, and reaches
// both devices through the host, the sender included. The twelve command and client-call names
// are registered with the session when the component type is first used in an engine.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/net/LanSession.h"

class TarvelPlayer : public engine::Component {
public:
    bool StartedLocal = false;
    engine::LanNetId netId = 0;  // the session's id of this player object

    // Registers the twelve names with the current engine's session, once.
    static void registerCalls();

    bool isServer() const;
    bool isLocalPlayer() const;

    // Run by the network manager as the session reports this object.
    void OnStartClient();       // the object started on this device
    void OnStartLocalPlayer();  // it is this device's own
    void OnNetworkDestroy();    // it is gone

    void CallCmdSendPlayerInfo(const std::string& matchId, const std::string& nickname, int rank);
    void CallCmdWhoBegins(const std::string& playerTrn);
    void CallCmdSendUnitPlacement(const std::string& matchId, const std::string& netDicoUnits,
                                  const std::string& netDicoCells, const std::string& netDicoOrientation);
    void CallCmdSendAttackCell(const std::string& tile, int oPlayedCardId, int rndm1, int rndm2, int rndm3);
    void CallCmdSendRevenge();
    void CallCmdAccepRevenge();

private:
    // Sends one message by the routing rule: a host emits the client call, a client the command.
    void send(const std::string& name, const engine::LanArguments& arguments);
    // This device's shots on their way through the host; each must come back as sent.
    std::deque<engine::LanArguments> shotsInFlight_;
    friend class TarvelPlayerCalls;
};
