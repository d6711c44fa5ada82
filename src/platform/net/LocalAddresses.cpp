// The machine's own IPv4 addresses, which a host shows so that a player can type one where
// broadcasts do not get through.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/net/LanSession.h"

namespace engine {

namespace {
bool usable(const ifaddrs& entry) {
    const unsigned up = static_cast<unsigned>(IFF_UP);
    const unsigned loopback = static_cast<unsigned>(IFF_LOOPBACK);
    return entry.ifa_addr && entry.ifa_addr->sa_family == AF_INET && (entry.ifa_flags & up) != 0 &&
           (entry.ifa_flags & loopback) == 0;
}
}  // namespace

std::vector<std::string> localIPv4Addresses() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        spdlog::warn("LAN: cannot list the network interfaces: {}", std::strerror(errno));
        return {};
    }
    std::vector<std::string> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!usable(*entry)) continue;
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(*entry->ifa_addr);
        std::array<char, INET_ADDRSTRLEN> text{};
        if (!::inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size())) continue;
        // An interface with several aliases may list one address twice.
        if (std::find(addresses.begin(), addresses.end(), text.data()) == addresses.end())
            addresses.emplace_back(text.data());
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace engine
