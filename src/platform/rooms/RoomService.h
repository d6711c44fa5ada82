#pragma once
// The online room service as the game sees it (kwrooms, docs/rooms-protocol.md): connect to a
// region with a game version, join a random open room or create one with properties, the room's
// master client, named calls through a scene object's network identity to all / others / others
// buffered / the master, per-object state streams, and a synchronised scene load. Each engine has
// its own service, polled at the start of its frames on the main thread: nothing here blocks, and
// every handler and listener runs inside poll() (or inside the send, for a call this device is a
// target of).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rooms/RoomFrame.h"

namespace engine {

class AsyncOperation;

using RoomActor = std::int32_t;     // a device's number in the service; 0 is none
using RoomObjectId = std::int32_t;  // a scene object's network identity, the same on every device
using RoomValues = std::vector<RoomValue>;

struct RoomEndpoint {
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const RoomEndpoint&) const = default;
};

enum class RoomClientState {
    Disconnected,
    Connecting,  // resolving, opening the socket, the WebSocket handshake, hello
    Connected,   // welcomed, in no room
    Joining,     // a random join or a creation asked, no answer yet (a redirect stays here)
    Joined,      // in a room
    Leaving
};

// Why the service is not, or no longer, connected; the game says it in the player's words.
enum class RoomDisconnectCause {
    None,
    ClientDisconnect,  // this device asked
    NoEndpoint,        // the region has no endpoint in the configuration
    Unreachable,       // the address does not resolve, nothing listens, or the attempt timed out
    Refused,           // the service closed the connection (its reason is in the log)
    ConnectionLost     // the link dropped or went silent
};

// What the game hears of the service. Components register while they live and unregister when
// destroyed; every operation has an empty default.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(RoomDisconnectCause) {}
    virtual void OnJoinRandomFailed() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(RoomActor) {}
    virtual void OnPlayerLeftRoom(RoomActor) {}
    virtual void OnMasterClientSwitched(RoomActor) {}
};

struct RoomOptions {
    std::int32_t maxPlayers = 2;
    std::vector<std::pair<std::string, std::string>> customRoomProperties;
    std::vector<std::string> customRoomPropertiesForLobby;  // names among the properties above
};

// Where each region's service is: $XDG_CONFIG_HOME/artillery-battle/regions.json (or
// ~/.config/...), else the game's assets/data/regions.json.
struct RoomRegions {
    std::map<std::string, RoomEndpoint> endpoints;  // region code ("eu", "us"...) -> endpoint

    // Strict JSON {"regions": {"eu": "127.0.0.1:5055", ...}}; nullopt with the reason otherwise.
    static std::optional<RoomRegions> parse(const std::string& text, std::string& error);
    // The user's file when it exists and reads, else the default of `assetDir`/data/regions.json;
    // a file that does not read is logged and skipped.
    static RoomRegions load(const std::string& assetDir);
};

struct RoomServiceSettings {
    RoomRegions regions;
    // When set, every region connects here (tests, and `kwbattle --rooms HOST:PORT`).
    std::optional<RoomEndpoint> endpointOverride;
    double connectTimeoutSeconds = 5.0;
    double stateSendRate = 10.0;  // state streams sent per second by their owner
};

class RoomService {
public:
    // A call's receiver: `sender` is the device that sent it, as the service knows it.
    using CallHandler = std::function<void(RoomActor sender, const RoomValues& args)>;
    // A state stream of a scene object: its owner (the room's master) writes the values at the
    // service's rate; every other device reads them in the same order.
    struct StateStream {
        std::function<RoomValues()> write;
        std::function<void(const RoomValues&)> read;
    };

    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    // The current engine's service, made at first use (the engine then polls it each frame).
    static RoomService& current();
    // The current engine's service if one was made, else nullptr.
    static RoomService* existing();

    RoomServiceSettings settings;
    bool AutomaticallyJoinLobby = true;  // kept for the game's start hooks; rooms never need a lobby

    void addListener(RoomListener* listener);
    void removeListener(RoomListener* listener);

    // Connecting: false (and nothing started) when the region has no endpoint; otherwise the
    // outcome arrives as OnConnectedToMaster or OnDisconnected.
    bool ConnectToRegion(const std::string& region, const std::string& gameVersion);
    void Disconnect();
    RoomClientState state() const;
    bool IsConnected() const;  // welcomed, in a room or not
    bool IsConnectedAndReady() const;  // welcomed and not waiting for an answer
    std::string region() const;

    // Rooms: each answer arrives as an event (OnJoinedRoom, OnJoinRandomFailed, OnLeftRoom).
    bool JoinRandomRoom();
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool LeaveRoom();
    bool InRoom() const;
    bool IsMasterClient() const;
    RoomActor localActor() const;
    RoomActor masterActor() const;
    std::string roomName() const;
    std::vector<RoomActor> actors() const;
    std::int32_t PlayerCount() const;
    std::int32_t MaxPlayers() const;
    std::vector<std::pair<std::string, std::string>> CustomProperties() const;
    bool IsVisible() const;
    void SetVisible(bool visible);  // the master only; others are ignored with a log line

    // Calls, by scene object and name. A call that arrives for an object or name not registered
    // yet (its scene is still loading) is held, a few per object, until it is registered; held
    // calls are dropped when the room is left.
    void registerCall(RoomObjectId object, const std::string& name, CallHandler handler);
    void unregisterObject(RoomObjectId object);  // its calls and its state stream
    // All runs this device's own receiver at once, then the service delivers to the others;
    // Master runs at once when this device is the master. False when not in a room or the call
    // breaks a frame limit.
    bool sendCall(RoomObjectId object, const std::string& name, RoomCallTarget target, const RoomValues& args = {});

    // State streams: scene objects belong to the room's master.
    void setStateStream(RoomObjectId object, StateStream stream);
    bool IsMine(RoomObjectId object) const;

    // The synchronised scene load: this device loads `scene` in the background; the master also
    // has every other device of the room load it. A request for the scene being loaded already
    // (from either side) is ignored, so every device loads it once. Null when not in a room.
    std::shared_ptr<AsyncOperation> LoadLevel(const std::string& scene);

    // Services the link and runs the listeners and handlers due; the engine calls it each frame.
    void poll();

private:
    RoomService();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
