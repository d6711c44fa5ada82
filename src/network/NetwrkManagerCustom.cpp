/*
 * Opens the session as host or joiner and keeps one TarvelPlayer object for each network id.
 * start() registers the calls and session events first, then schedules one of three beginnings:
 * hosting, joining a given address, or polling discovery until a host is heard. Session events
 * create and destroy the player objects, and a disconnect before the battle leads to retryJoin(),
 * which repeats the known address or listens again. Leaving the scene cuts the events, the session
 * and the players, in that order.
 */
#include "network/NetwrkManagerCustom.h"

#include <spdlog/spdlog.h>

#include "network/DiscoveryBroadcaster.h"
#include "network/MatchController.h"
#include "network/TarvelPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/net/LanAddress.h"
#include "records/PersistentManagerScript.h"

namespace {

constexpr double kRetryDelay = 1.0;

engine::LanSession& session() { return engine::LanSession::current(); }

}  // namespace

void NetwrkManagerCustom::awake() {
    engine::registerNewest(Instance, *this);
    // invoke() and isInvoking() find these methods by name, so the strings must match those used
    // below.
    bindInvokable("a_StartupHost", &NetwrkManagerCustom::a_StartupHost);
    bindInvokable("a_JoinGame", &NetwrkManagerCustom::a_JoinGame);
    bindInvokable("hasntJoinedGameYet", &NetwrkManagerCustom::hasntJoinedGameYet);
    bindInvokable("joinTypedAddress", [this] { joinAddress(PersistentManagerScript::get().joinAddress); });
    bindInvokable("retryJoin", &NetwrkManagerCustom::retryJoin);
}

void NetwrkManagerCustom::start() {
    networkAddress = "localhost";
    // Calls and events are in place before any connection begins, as each beginning below is
    // delayed by a second.
    TarvelPlayer::registerCalls();
    listenToSession();
    const PersistentManagerScript& record = PersistentManagerScript::get();
    if (record.startGameAsHost) {
        invoke("a_StartupHost", 1.0);
    } else if (!record.joinAddress.empty()) {
        invoke("joinTypedAddress", 1.0);  // the command line named the host: no discovery needed
    } else {
        tryingToJoinGameAsClient = true;
        invoke("a_JoinGame", 1.0);
    }
}

void NetwrkManagerCustom::onDestroy() {
    // Whatever way the scene is left (the end screen's home button too), the other device must
    // see this one go; and nothing of the session may call into this object any more.
    session().events = {};
    engine::LanSession::Shutdown();
    // The events are already cleared, so no playerDestroyed will come for these objects and they
    // must be removed here.
    for (auto& [id, player] : players_)
        if (player) engine::destroy(player->gameObject());
    players_.clear();
}

void NetwrkManagerCustom::listenToSession() {
    engine::LanSessionEvents& events = session().events;
    events.playerStarted = [this](engine::LanNetId id) { spawnPlayer(id); };
    events.playerStartedLocal = [this](engine::LanNetId id) {
        if (TarvelPlayer* player = playerObject(id)) player->OnStartLocalPlayer();
    };
    events.playerDestroyed = [this](engine::LanNetId id) { destroyPlayer(id); };
    events.hostStopped = [this] { OnStopHost(); };
    events.clientDisconnected = [this] { OnClientDisconnect(); };
}

void NetwrkManagerCustom::spawnPlayer(engine::LanNetId id) {
    // A repeated start for the same id keeps the first object instead of creating a second player.
    if (players_.count(id)) return;
    engine::GameObject& object = engine::createGameObject("TarvelPlayer " + std::to_string(id));
    TarvelPlayer& player = object.addComponent<TarvelPlayer>();
    player.netId = id;
    // The id and the map entry are set before OnStartClient(), so code it reaches can already find
    // this player.
    players_[id].reset(&player);
    player.OnStartClient();
}

void NetwrkManagerCustom::destroyPlayer(engine::LanNetId id) {
    const auto found = players_.find(id);
    if (found == players_.end()) return;
    // The reference is copied because the erase destroys the map's own. Erasing first means a
    // repeated call for this id finds nothing and returns.
    const engine::Ref<TarvelPlayer> player = found->second;
    players_.erase(found);
    if (!player) return;
    player->OnNetworkDestroy();
    engine::destroy(player->gameObject());
}

TarvelPlayer* NetwrkManagerCustom::playerObject(engine::LanNetId id) const {
    const auto found = players_.find(id);
    return found == players_.end() ? nullptr : found->second.get();
}

void NetwrkManagerCustom::a_StartupHost() {
    if (!session().StartHost()) spdlog::error("LAN: could not host on port {}", session().settings.networkPort);
}

void NetwrkManagerCustom::a_JoinGame() {
    // joinAddress() clears this flag, so a poll still pending from discovery ends here instead of
    // opening a second connection.
    if (!tryingToJoinGameAsClient) return;
    if (!NetDiscovery || !NetDiscovery->serverIpAddressIsSet) {
        tryingToJoinGameAsClient = true;
        // Together with the 0.15 s in hasntJoinedGameYet(), the search looks for a host about
        // every 0.4 s.
        invoke("hasntJoinedGameYet", 0.25);
        return;
    }
    tryingToJoinGameAsClient = false;
    networkAddress = NetDiscovery->serverIpAddressIs;
    spdlog::info("----------->{}", networkAddress);
    connect(networkAddress, NetDiscovery->serverPort());
    stopDiscovery();
}

void NetwrkManagerCustom::hasntJoinedGameYet() { invoke("a_JoinGame", 0.15); }

bool NetwrkManagerCustom::joinAddress(const std::string& hostAndPort) {
    // A text without a port takes the default game port. One that cannot be parsed returns false
    // before the current connection or search is touched.
    const auto parsed = engine::parseHostAndPort(hostAndPort, engine::LanSessionSettings::kDefaultGamePort);
    if (!parsed) {
        spdlog::warn("LAN: \"{}\" is not an address to join", hostAndPort);
        return false;
    }
    tryingToJoinGameAsClient = false;
    // Remembered so that retryJoin() goes back to this host instead of listening for others.
    lastJoined_ = *parsed;
    networkAddress = parsed->host;
    spdlog::info("----------->{}", networkAddress);
    // Ends an earlier attempt before the new address is set and the client started again.
    session().StopClient();
    connect(parsed->host, parsed->port);
    stopDiscovery();
    return true;
}

void NetwrkManagerCustom::connect(const std::string& address, std::uint16_t port) {
    engine::LanSession& s = session();
    s.settings.networkAddress = address;
    // Port 0 means none was announced, so the configured port stays.
    if (port != 0) s.settings.networkPort = port;
    if (!s.StartClient()) spdlog::error("LAN: could not start joining {}:{}", address, s.settings.networkPort);
}

void NetwrkManagerCustom::stopDiscovery() {
    if (NetDiscovery && NetDiscovery->isRunning()) NetDiscovery->StopBroadcast();
}

void NetwrkManagerCustom::OnStopHost() {
    isRunning = false;
    stopDiscovery();
}

void NetwrkManagerCustom::OnClientDisconnect() {
    session().StopClient();
    // The listener has to be closed here, or the restart() in retryJoin() would return without
    // clearing the old address.
    stopDiscovery();
    // A host not there yet (or gone before the battle began): the joiner keeps trying, as it
    // keeps listening while nobody has been heard.
    const bool battleBegan = MatchController::Instance && MatchController::Instance->playersArePresent;
    // The isInvoking() test keeps a single retry pending when several disconnects arrive within
    // the delay.
    if (!battleBegan && !isInvoking("retryJoin")) invoke("retryJoin", kRetryDelay);
}

void NetwrkManagerCustom::retryJoin() {
    // Another join may have begun during the one-second delay, and it must not be replaced.
    if (session().clientActive()) return;
    if (!lastJoined_.host.empty()) {
        connect(lastJoined_.host, lastJoined_.port);
        return;
    }
    if (NetDiscovery) NetDiscovery->restart();
    tryingToJoinGameAsClient = true;
    // restart() has just cleared the heard address, so this normally enters the polling loop and
    // connects once a new beacon arrives.
    a_JoinGame();
}
