/*
 * Classifies the machine's network access by walking the interface list and keeping the best kind
 * found. An answer pinned for the running engine is returned first, without looking at the
 * interfaces. Nothing is cached, so an unpinned answer can change from one call to the next.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

#include "platform/core/EngineLocal.h"

namespace engine {

namespace {

// Each engine pins its own answer.
EngineLocal<std::optional<NetworkReachability>> reachabilityOverride;

bool isCarrierInterface(const std::string& name) {
    // rfind from position 0 can match at the start alone: "wwan0" is a carrier name, "xwwan0" is
    // not.
    for (const char* prefix : {"wwan", "rmnet", "ppp", "wwp"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Every IPv6 interface gets a link-local address on its own, so it proves no network.
bool isUsableAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family != AF_INET6) return false;
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
}

}  // namespace

NetworkReachability currentReachability() {
    // The override is kept per engine, so it is read once an engine is known to exist.
    if (Runtime::exists() && reachabilityOverride->has_value()) return **reachabilityOverride;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability best = NetworkReachability::NotReachable;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (!it->ifa_name || !isUsableAddress(it->ifa_addr)) continue;
        if (!isCarrierInterface(it->ifa_name)) {
            // No better answer is possible, so the search ends; it breaks rather than returns so
            // that the list is still freed.
            best = NetworkReachability::ViaLocalAreaNetwork;
            break;
        }
        // Kept while the search goes on, since a later interface may be a local network.
        best = NetworkReachability::ViaCarrierDataNetwork;
    }
    freeifaddrs(list);
    return best;
}

void setReachabilityOverride(std::optional<NetworkReachability> value) { reachabilityOverride = value; }

}  // namespace engine
