#pragma once
// Finding hosts on the local network: a host broadcasts a LanBeacon every half second, clients
// listen on the discovery port and report each beacon with its sender. Polled; no threads.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/LanBeacon.h"

namespace engine {

struct LanHostSighting {
    std::string address;  // dotted IPv4 (IPv4-mapped IPv6 senders included) or IPv6 text
    LanBeacon beacon;
};

class LanDiscovery {
public:
    static constexpr std::uint16_t kDefaultPort = 47777;
    static constexpr std::chrono::milliseconds kInterval{500};

    ~LanDiscovery();
    LanDiscovery(const LanDiscovery&) = delete;
    LanDiscovery& operator=(const LanDiscovery&) = delete;

    // Announces `beacon` to `broadcastAddress`:`port` (a dotted IPv4 address); nullptr on failure.
    static std::unique_ptr<LanDiscovery> announce(const LanBeacon& beacon, const std::string& broadcastAddress,
                                                  std::uint16_t port = kDefaultPort);
    // Listens for beacons on every interface at `port` (0 picks a free one); nullptr on failure.
    static std::unique_ptr<LanDiscovery> listen(std::uint16_t port = kDefaultPort);

    // The local port of the socket.
    std::uint16_t port() const;
    // Announcing: sends the beacon when it is due. Listening: the beacons received since the last call.
    std::vector<LanHostSighting> poll();

private:
    explicit LanDiscovery(int socket);
    void sendIfDue();
    std::vector<LanHostSighting> receiveAll();

    int socket_ = -1;
    std::optional<std::vector<std::uint8_t>> beaconBytes_;
    std::uint32_t targetAddress_ = 0;  // network byte order
    std::uint16_t targetPort_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastSent_;
};

}  // namespace engine
