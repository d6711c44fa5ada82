/*
 * Holds at most one discovery object: a beacon sender on the host, a listener on a joiner. start()
 * picks the role from the persistent record, and update() either opens the announcement once the
 * session is a server or polls for sightings and passes each sender on to be checked. The accepted
 * address and port stay in fields for the joining code, which stops the listener when it has them
 * and restarts it to search again.
 */
#include "network/DiscoveryBroadcaster.h"

#include <unistd.h>

#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/net/LanAddress.h"
#include "platform/net/LanDiscovery.h"
#include "platform/net/LanSession.h"
#include "records/PersistentManagerScript.h"

namespace {

engine::LanSession& session() { return engine::LanSession::current(); }

std::string machineName() {
    // The zeroed buffer and the length of 255 leave a final null even when a long name is cut.
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0) return "host";
    return name;
}

}  // namespace

DiscoveryBroadcaster::DiscoveryBroadcaster() = default;
DiscoveryBroadcaster::~DiscoveryBroadcaster() = default;

void DiscoveryBroadcaster::start() {
    const PersistentManagerScript& record = PersistentManagerScript::get();
    hosting_ = record.startGameAsHost;
    if (hosting_) return;                     // the beacon goes out once the host listens
    if (!record.joinAddress.empty()) return;  // the host is named: nobody to listen for
    discovery_ = engine::LanDiscovery::listen(session().settings.discoveryPort);
    if (!discovery_) spdlog::error("LAN: cannot listen for hosts on port {}", session().settings.discoveryPort);
}

void DiscoveryBroadcaster::update() {
    if (stopped_) return;
    if (hosting_) announceWhenHosting();
    if (!discovery_) return;
    for (const engine::LanHostSighting& sighting : discovery_->poll()) {
        serverPort_ = sighting.beacon.gamePort;
        OnReceivedBroadcast(sighting.address, sighting.beacon.hostName);
    }
}

void DiscoveryBroadcaster::announceWhenHosting() {
    // discovery_ also marks that the announcement is out; a failed attempt leaves it null, so the
    // next update tries again.
    if (discovery_ || !session().isServer()) return;
    const engine::LanSessionSettings& settings = session().settings;
    discovery_ = engine::LanDiscovery::announce(engine::LanBeacon{session().listeningPort(), machineName()},
                                                settings.broadcastAddress, settings.discoveryPort);
    if (!discovery_) spdlog::error("LAN: cannot announce to {}:{}", settings.broadcastAddress, settings.discoveryPort);
}

void DiscoveryBroadcaster::OnReceivedBroadcast(const std::string& fromAddress, const std::string&) {
    spdlog::info("Received broadcast from {}", fromAddress);
    // An IPv4 host seen over IPv6 is reached at its IPv4 address; anything not an address is no host.
    constexpr std::string_view kMapped = "::ffff:";
    std::string address = fromAddress;
    // The dot tells the mapped dotted form from a purely hexadecimal address, which keeps its
    // prefix.
    if (address.starts_with(kMapped) && address.find('.') != std::string::npos) address.erase(0, kMapped.size());
    if (!engine::isIpLiteral(address)) return;
    spdlog::info("OK Pass");
    serverIpAddressIs = address;
    serverIpAddressIsSet = true;
}

void DiscoveryBroadcaster::restart() {
    // Has no effect while a listener is still open, so StopBroadcast() must come first. Clearing
    // the flag makes the joiner wait for a new sighting instead of reusing the old address.
    if (hosting_ || discovery_) return;
    stopped_ = false;
    serverIpAddressIsSet = false;
    discovery_ = engine::LanDiscovery::listen(session().settings.discoveryPort);
}

bool DiscoveryBroadcaster::isRunning() const { return discovery_ != nullptr; }

void DiscoveryBroadcaster::StopBroadcast() {
    discovery_.reset();
    stopped_ = true;
}
