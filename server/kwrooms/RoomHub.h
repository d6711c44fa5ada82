#pragma once
// The room logic of a node, without sockets: connections come and go by id, each frame they send
// is checked and acted on, and what goes out leaves through the sink. A client that breaks a rule
// gets error{reason} and is closed; nobody else notices. Runs on the node's one I/O thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kwrooms/HubSink.h"
#include "kwrooms/PoolTable.h"
#include "kwrooms/Room.h"
#include "kwrooms/RoomDirectory.h"
#include "kwrooms/TokenBucket.h"
#include "platform/rooms/RoomFrame.h"

namespace kwrooms {

struct HubOptions {
    double framesPerSecond = 120.0;  // sustained per client: the game sends some calls every frame
    double burstFrames = 240.0;
    std::size_t maxBufferedCalls = 32;  // per room; the oldest goes first
    std::function<double()> clock;      // seconds, monotonic; the steady clock when empty
};

class RoomHub {
public:
    RoomHub(RoomDirectory& directory, HubSink& sink, HubOptions options = {});
    ~RoomHub();
    RoomHub(const RoomHub&) = delete;
    RoomHub& operator=(const RoomHub&) = delete;

    void onOpen(ConnectionId id);
    void onFrame(ConnectionId id, const std::uint8_t* data, std::size_t size);
    // The connection is gone (closed, reset or timed out): its seat is freed.
    void onClose(ConnectionId id);

    std::size_t clientCount() const { return clients_.size(); }
    std::size_t roomCount() const { return rooms_.size(); }
    std::size_t poolCount() const { return pools_.inUse(); }

private:
    struct Client {
        std::int32_t actor = 0;
        std::uint32_t pool = 0;
        bool welcomed = false;
        bool seeking = false;  // a random join waits for the directory
        Room* room = nullptr;
        TokenBucket bucket;
    };

    double now() const;
    void dispatch(ConnectionId id, Client& client, engine::RoomFrame& frame);
    void hello(ConnectionId id, Client& client, const engine::RoomFrame& frame);
    void joinRandom(ConnectionId id, Client& client);
    void seatFound(ConnectionId id, const std::optional<RoomAddress>& address);
    void createRoom(ConnectionId id, Client& client, const engine::RoomFrame& frame);
    void leave(ConnectionId id, Client& client);
    void setVisible(ConnectionId id, Client& client, const engine::RoomFrame& frame);
    void call(ConnectionId id, Client& client, engine::RoomFrame& frame);
    void relayFromMaster(ConnectionId id, Client& client, engine::RoomFrame& frame);

    void seat(ConnectionId id, Client& client, Room& room);
    void unseat(ConnectionId id, Client& client);
    void publish(Room& room);
    void reject(ConnectionId id, const std::string& reason);
    void forget(ConnectionId id);

    void send(ConnectionId id, const engine::RoomFrame& frame);
    void sendToOthers(const Room& room, ConnectionId sender, const SharedBytes& bytes);

    RoomDirectory& directory_;
    HubSink& sink_;
    HubOptions options_;
    std::unordered_map<ConnectionId, Client> clients_;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    PoolTable pools_;
    std::int32_t nextActor_ = 1;
    // Directory answers may come after the hub is gone; they check this first.
    std::shared_ptr<RoomHub*> self_;
};

}  // namespace kwrooms
