#pragma once
// Broadcast discovery of a local-network battle: the host announces itself, a client listens
// and keeps the address of the host it heard last.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class LanDiscovery;
}

class DiscoveryBroadcaster : public engine::Component {
public:
    bool serverIpAddressIsSet = false;
    std::string serverIpAddressIs;

    DiscoveryBroadcaster();
    ~DiscoveryBroadcaster() override;

    void start() override;
    void update() override;

    // Accepts a host's address from a beacon's sender; `data` is not read.
    void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data);
    bool isRunning() const;
    void StopBroadcast();
    // A joiner listens again after a host it heard could not be reached.
    void restart();
    // The game port the accepted host announced.
    std::uint16_t serverPort() const { return serverPort_; }

private:
    // A host announces once it listens, so that its beacon carries the port really open.
    void announceWhenHosting();
    std::unique_ptr<engine::LanDiscovery> discovery_;
    bool hosting_ = false;
    bool stopped_ = false;
    std::uint16_t serverPort_ = 0;
};
