#pragma once
// A UDP or TCP port free on loopback at the moment of asking, for a test's own host, discovery or
// server; 0 when the machine gives none.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace test {

inline std::uint16_t freePort(int type) {
    const int s = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(s);
    return bound ? ntohs(address.sin_port) : 0;
}

inline std::uint16_t freeUdpPort() { return freePort(SOCK_DGRAM); }
inline std::uint16_t freeTcpPort() { return freePort(SOCK_STREAM); }

}  // namespace test
