/*
 * Sends or receives beacons over one non-blocking UDP socket, driven by calls to poll. announce
 * and listen are the ways to get an instance, and both return null if the socket cannot be set up.
 * Whether beaconBytes_ is set decides the role: with it poll sends, without it poll collects what
 * has arrived. Nothing happens between calls, so the owner has to keep polling.
 */
#include "platform/net/LanDiscovery.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/net/LanSenderAddress.h"

namespace engine {

namespace {

// Non-blocking so that poll() never waits on the network.
int openSocket(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    // Address reuse lets several listeners on one Linux machine bind the same port. Without the
    // broadcast option, sending to a broadcast address is refused.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Logged before the close, which could change errno.
        spdlog::error("LAN discovery: cannot open port {}: {}", port, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

LanDiscovery::LanDiscovery(int socket) : socket_(socket) {}

// The factories construct an instance only around an open descriptor, and copying is deleted, so
// it is closed once.
LanDiscovery::~LanDiscovery() { ::close(socket_); }

std::unique_ptr<LanDiscovery> LanDiscovery::announce(const LanBeacon& beacon, const std::string& broadcastAddress,
                                                     std::uint16_t port) {
    in_addr target{};
    if (::inet_pton(AF_INET, broadcastAddress.c_str(), &target) != 1) {
        spdlog::error("LAN discovery: '{}' is not an IPv4 address", broadcastAddress);
        return nullptr;
    }
    // Port 0 lets the system choose the sending port; targetPort_ is where the beacons go.
    const int fd = openSocket(0);
    if (fd < 0) return nullptr;
    std::unique_ptr<LanDiscovery> discovery(new LanDiscovery(fd));
    // Encoded once here, so later changes to the caller's beacon are not announced.
    discovery->beaconBytes_ = beacon.encode();
    discovery->targetAddress_ = target.s_addr;
    discovery->targetPort_ = port;
    return discovery;
}

std::unique_ptr<LanDiscovery> LanDiscovery::listen(std::uint16_t port) {
    const int fd = openSocket(port);
    return fd < 0 ? nullptr : std::unique_ptr<LanDiscovery>(new LanDiscovery(fd));
}

// Asks the socket itself, since after listen(0) the system has chosen the number. Returns 0 if the
// query fails.
std::uint16_t LanDiscovery::port() const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return ntohs(local.sin_port);
}

std::vector<LanHostSighting> LanDiscovery::poll() {
    if (beaconBytes_) {
        sendIfDue();
        return {};
    }
    return receiveAll();
}

void LanDiscovery::sendIfDue() {
    const auto now = std::chrono::steady_clock::now();
    // An unset lastSent_ makes the first poll send at once. Polls at 0, 300 and 600 ms send at 0
    // and 600, and the next beacon is due at 1100.
    if (lastSent_ && now - *lastSent_ < kInterval) return;
    // Set before sending, so a failed send also waits out the interval instead of retrying and
    // logging on each poll.
    lastSent_ = now;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = targetAddress_;
    target.sin_port = htons(targetPort_);
    if (::sendto(socket_, beaconBytes_->data(), beaconBytes_->size(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) < 0)
        spdlog::warn("LAN discovery: beacon not sent: {}", std::strerror(errno));
}

std::vector<LanHostSighting> LanDiscovery::receiveAll() {
    std::vector<LanHostSighting> sightings;
    // One byte over the largest beacon, so that an oversize datagram is seen as such, not cut to fit.
    std::array<std::uint8_t, LanBeacon::kMaxBytes + 1> buffer{};
    for (;;) {
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got =
            ::recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // An empty queue ends the loop this way, as the socket does not block; other receive
        // errors end it too and are not reported.
        if (got < 0) break;
        auto beacon = LanBeacon::decode(buffer.data(), static_cast<std::size_t>(got));
        // Datagrams that do not decode are dropped silently. A host heard twice gives two entries,
        // so merging them is up to the caller.
        if (beacon) sightings.push_back({lanSenderAddress(from), std::move(*beacon)});
    }
    return sightings;
}

}  // namespace engine
