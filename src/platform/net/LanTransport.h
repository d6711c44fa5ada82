#pragma once
// The reliable, ordered link between the players of a local-network battle (docs/lan-protocol.md).
// A host is also a client of itself: its own player is the peer kLocalPeer, reached without a
// socket. Polled from the main loop; no threads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/LanMessage.h"

namespace engine {

enum class LanEventType { Connected, Disconnected, Received };

struct LanEvent {
    LanEventType type = LanEventType::Connected;
    std::uint32_t peer = 0;
    LanMessage message;  // set for Received only
};

class LanTransport {
public:
    static constexpr std::uint32_t kLocalPeer = 0;
    // More messages than this from one peer within a second is a flood: the peer is dropped.
    static constexpr int kMaxMessagesPerSecond = 200;
    // A peer silent this long counts as gone.
    static constexpr std::uint32_t kPeerTimeoutMs = 3000;

    ~LanTransport();
    LanTransport(const LanTransport&) = delete;
    LanTransport& operator=(const LanTransport&) = delete;

    // Listens on every interface at `port` (0 picks a free one); nullptr with a log line on failure.
    static std::unique_ptr<LanTransport> host(std::uint16_t port, std::size_t maxPeers);
    // Starts connecting to `address`:`port`; the Connected event comes from poll().
    static std::unique_ptr<LanTransport> connect(const std::string& address, std::uint16_t port);

    // The port really listened on (a host), or 0.
    std::uint16_t port() const;
    // False when the message breaks a frame limit or the peer is unknown.
    bool send(std::uint32_t peer, const LanMessage& message);
    void disconnect(std::uint32_t peer);
    // Services the sockets and returns what happened since the last call, oldest first.
    std::vector<LanEvent> poll();

private:
    struct State;
    explicit LanTransport(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine
