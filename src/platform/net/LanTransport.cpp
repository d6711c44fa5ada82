/*
 * Carries messages between devices over ENet, with peers known to callers by number rather than by
 * pointer. Network events, messages a host sends to its own player and disconnects made here all
 * join one pending queue, which poll() hands over and empties. Incoming traffic is read only in
 * poll(), so it has to be called regularly, while send() pushes its data out by itself.
 */
#include "platform/net/LanTransport.h"

#include <enet/enet.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <map>
#include <utility>

#include "platform/net/LanFrameCodec.h"

namespace engine {

namespace {

// Both ends open a single channel, so 0 is the only valid index; sharing it also keeps all
// messages in one order.
constexpr enet_uint8 kChannel = 0;
constexpr std::uint32_t kTimeoutMinimumMs = 1000;

// ENet keeps a count of its users; each transport holds one.
bool initializeEnet() {
    if (enet_initialize() == 0) return true;
    spdlog::error("LAN: ENet could not start");
    return false;
}

// The link belongs to the ENet host; the other two fields are the flood count that withinRate()
// keeps.
struct Peer {
    ENetPeer* link = nullptr;
    std::chrono::steady_clock::time_point windowStart{};
    int messagesInWindow = 0;
};

}  // namespace

struct LanTransport::State {
    ENetHost* enet = nullptr;
    bool isHost = false;
    // Ids count up from 1, so a dropped peer's id does not pass to the next device even when ENet
    // reuses its slot.
    std::uint32_t nextPeer = kLocalPeer + 1;
    std::map<std::uint32_t, Peer> peers;
    std::vector<LanEvent> pending;

    // Destroying an ENet host tells the other side nothing, so each peer is sent a disconnect
    // first; otherwise it would notice only by its time-out. The last call runs even without a
    // host, to match the initializeEnet() that came before this State.
    ~State() {
        if (enet) {
            for (auto& [id, peer] : peers) enet_peer_disconnect_now(peer.link, 0);
            enet_host_flush(enet);
            enet_host_destroy(enet);
        }
        enet_deinitialize();
    }

    std::uint32_t idOf(const ENetPeer* link) const {
        for (const auto& [id, peer] : peers)
            if (peer.link == link) return id;
        // Stands for "not found" here: the map never holds this id, so lookups with it fail and
        // the event is ignored.
        return kLocalPeer;
    }

    std::uint32_t add(ENetPeer* link) {
        // The 0 keeps ENet's default retry limit. Unacknowledged data ends the link after 3000 ms
        // at the latest, or from 1000 ms on once that limit is reached.
        enet_peer_timeout(link, 0, kTimeoutMinimumMs, kPeerTimeoutMs);
        const std::uint32_t id = nextPeer++;
        peers[id] = Peer{link, std::chrono::steady_clock::now(), 0};
        return id;
    }

    // Counts the message in the peer's one-second window; false once the peer floods.
    bool withinRate(Peer& peer) {
        const auto now = std::chrono::steady_clock::now();
        if (now - peer.windowStart >= std::chrono::seconds(1)) {
            peer.windowStart = now;
            peer.messagesInWindow = 0;
        }
        // The message that opens a new window counts as its first, so the 200th still passes and
        // the 201st returns false.
        return ++peer.messagesInWindow <= kMaxMessagesPerSecond;
    }

    void receive(std::uint32_t id, const ENetPacket& packet) {
        auto found = peers.find(id);
        if (found == peers.end()) return;
        // Counted before decoding, so malformed frames use up the allowance too.
        if (!withinRate(found->second)) {
            spdlog::warn("LAN: peer {} sent over {} messages in a second, dropping it", id, kMaxMessagesPerSecond);
            enet_peer_disconnect_now(found->second.link, 0);
            peers.erase(found);
            // ENet raises no event for a disconnect_now, so the event is queued by hand, behind
            // the messages already accepted from this peer.
            pending.push_back({LanEventType::Disconnected, id, {}});
            return;
        }
        std::string error;
        auto message = LanFrameCodec::decode(packet.data, packet.dataLength, error);
        if (!message) {
            spdlog::warn("LAN: dropped a malformed frame from peer {}: {}", id, error);
            return;
        }
        pending.push_back({LanEventType::Received, id, std::move(*message)});
    }

    void handle(const ENetEvent& event) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (isHost)
                pending.push_back({LanEventType::Connected, add(event.peer), {}});
            else
                pending.push_back({LanEventType::Connected, idOf(event.peer), {}});
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            const std::uint32_t id = idOf(event.peer);
            // A client's failed connection attempt also ends here, giving a Disconnected with no
            // Connected before it.
            if (peers.erase(id) > 0) pending.push_back({LanEventType::Disconnected, id, {}});
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            receive(idOf(event.peer), *event.packet);
            // ENet leaves a received packet to its receiver; freeing it here covers every early
            // return in receive().
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
};

LanTransport::LanTransport(std::unique_ptr<State> state) : state_(std::move(state)) {}

LanTransport::~LanTransport() = default;

std::unique_ptr<LanTransport> LanTransport::host(std::uint16_t port, std::size_t maxPeers) {
    if (!initializeEnet()) return nullptr;
    auto state = std::make_unique<State>();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    state->enet = enet_host_create(&address, maxPeers, 1, 0, 0);
    if (!state->enet) {
        spdlog::error("LAN: cannot listen on port {}", port);
        return nullptr;
    }
    state->isHost = true;
    // The host's own player joins at once, without a socket.
    state->pending.push_back({LanEventType::Connected, kLocalPeer, {}});
    return std::unique_ptr<LanTransport>(new LanTransport(std::move(state)));
}

std::unique_ptr<LanTransport> LanTransport::connect(const std::string& address, std::uint16_t port) {
    if (!initializeEnet()) return nullptr;
    auto state = std::make_unique<State>();
    ENetAddress target{};
    // A literal IP is tried first, so a name lookup happens only when the text is not one.
    if (enet_address_set_host_ip(&target, address.c_str()) != 0 &&
        enet_address_set_host(&target, address.c_str()) != 0) {
        spdlog::error("LAN: cannot resolve host '{}'", address);
        return nullptr;
    }
    target.port = port;
    state->enet = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetPeer* link = state->enet ? enet_host_connect(state->enet, &target, 1, 0) : nullptr;
    if (!link) {
        spdlog::error("LAN: cannot start connecting to {}:{}", address, port);
        return nullptr;
    }
    state->add(link);
    enet_host_flush(state->enet);  // the request leaves now, not at the next frame
    return std::unique_ptr<LanTransport>(new LanTransport(std::move(state)));
}

std::uint16_t LanTransport::port() const { return state_->isHost ? state_->enet->address.port : 0; }

bool LanTransport::send(std::uint32_t peer, const LanMessage& message) {
    // Encoded even for the local player, so a host's own messages meet the same limits as those
    // sent over the network.
    auto frame = LanFrameCodec::encode(message);
    if (!frame) {
        spdlog::error("LAN: message '{}' breaks the frame limits, not sent", message.command.substr(0, 64));
        return false;
    }
    if (state_->isHost && peer == kLocalPeer) {
        // Queued, not run at once: the host's player gets it from a later poll(), like a message
        // from the network.
        state_->pending.push_back({LanEventType::Received, kLocalPeer, message});
        return true;
    }
    auto found = state_->peers.find(peer);
    if (found == state_->peers.end()) return false;
    ENetPacket* packet = enet_packet_create(frame->data(), frame->size(), ENET_PACKET_FLAG_RELIABLE);
    // A successful send hands the packet to ENet; only after a failure is it still ours to
    // destroy.
    if (!packet || enet_peer_send(found->second.link, kChannel, packet) != 0) {
        if (packet) enet_packet_destroy(packet);
        return false;
    }
    // Out now rather than at the next frame's service: a shot reaches the other device a frame sooner.
    enet_host_flush(state_->enet);
    return true;
}

void LanTransport::disconnect(std::uint32_t peer) {
    auto found = state_->peers.find(peer);
    if (found == state_->peers.end()) return;
    enet_peer_disconnect_now(found->second.link, 0);
    state_->peers.erase(found);
    // The caller also gets a Disconnected from the next poll(), so it must cope with an id it has
    // already forgotten.
    state_->pending.push_back({LanEventType::Disconnected, peer, {}});
}

std::vector<LanEvent> LanTransport::poll() {
    ENetEvent event{};
    while (enet_host_service(state_->enet, &event, 0) > 0) state_->handle(event);
    enet_host_flush(state_->enet);
    // The queue is left empty, so whatever handlers send to the local player while working through
    // this batch waits for the next call.
    return std::exchange(state_->pending, {});
}

}  // namespace engine
