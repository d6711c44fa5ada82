#pragma once
// The network manager of "localMultiGame" (object "Network Manager custom"): hosts or joins as
// the home screen chose, polls for a discovered host, and spawns a TarvelPlayer object for each
// player object of the session.
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/net/LanAddress.h"
#include "platform/net/LanSession.h"

class DiscoveryBroadcaster;
class TarvelPlayer;

class NetwrkManagerCustom : public engine::Component {
public:
    static inline engine::InstanceSlot<NetwrkManagerCustom> Instance;

    engine::Ref<DiscoveryBroadcaster> NetDiscovery;
    bool isRunning = false;
    bool tryingToJoinGameAsClient = false;
    std::string networkAddress;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void a_StartupHost();
    void a_JoinGame();
    void hasntJoinedGameYet();
    // Joins the host at "host" or "host:port" typed by the player (or given on the command line)
    // instead of waiting for a broadcast. False, leaving everything as it was, for a malformed text.
    bool joinAddress(const std::string& hostAndPort);

    void OnStopHost();
    void OnClientDisconnect();

    // This device's copy of a player object, or null.
    TarvelPlayer* playerObject(engine::LanNetId id) const;

private:
    void listenToSession();
    void connect(const std::string& address, std::uint16_t port);
    void stopDiscovery();
    void spawnPlayer(engine::LanNetId id);
    void destroyPlayer(engine::LanNetId id);
    void retryJoin();
    engine::LanHostPort lastJoined_;  // the host named by the player, if any
    std::map<engine::LanNetId, engine::Ref<TarvelPlayer>> players_;
};
