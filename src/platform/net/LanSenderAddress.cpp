/*
 * Turns a socket address into text, using the family field to tell which address structure the
 * storage really holds.
 */
#include "platform/net/LanSenderAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>

namespace engine {

std::string lanSenderAddress(const sockaddr_storage& from) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (from.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(from);
        return ::inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size()) ? text.data() : "";
    }
    if (from.ss_family != AF_INET6) return "";
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(from);
    // An IPv4 sender seen through an IPv6 socket looks like ::ffff:a.b.c.d, so the IPv4 part is
    // the last four of sixteen bytes, from offset 12.
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
        return ::inet_ntop(AF_INET, v6.sin6_addr.s6_addr + 12, text.data(), text.size()) ? text.data() : "";
    return ::inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size()) ? text.data() : "";
}

}  // namespace engine
