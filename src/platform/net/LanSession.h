#pragma once
// The local-network battle's session (docs/lan-protocol.md): a host that is also a client of
// itself, or a client of a host; one networked player object per connected device, known on
// every device by the same id; named commands (a client's player object to the host) and client
// calls (the host to every client, itself included) carrying strings and integers; and the
// events the game handles. Each engine has its own session, serviced at the start of its frames
// (handlers run there, on the main thread); no threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/LanDiscovery.h"
#include "platform/net/LanMessage.h"

namespace engine {

using LanArguments = std::vector<LanArgument>;
// A networked player object's id, the same on every device of the session; 0 is none.
using LanNetId = std::uint32_t;

struct LanSessionSettings {
    static constexpr std::uint16_t kDefaultGamePort = 47778;

    std::string networkAddress = "localhost";  // where a client connects
    std::uint16_t networkPort = kDefaultGamePort;  // a host listens here (0: a free port)
    std::uint16_t discoveryPort = LanDiscovery::kDefaultPort;
    std::string broadcastAddress = "255.255.255.255";  // where a host's beacons go
};

// What the session tells the game. Every handler may be empty.
struct LanSessionEvents {
    // A player object now exists on this device (create its game object).
    std::function<void(LanNetId)> playerStarted;
    // That object is this device's own player (after playerStarted for it).
    std::function<void(LanNetId)> playerStartedLocal;
    // The object is gone on this device: its device left, the link dropped or this device stopped.
    std::function<void(LanNetId)> playerDestroyed;
    std::function<void()> hostStopped;
    std::function<void()> clientDisconnected;
};

class LanSession {
public:
    // Runs on the host for a command: `sender` is the sending device's own player object, as the
    // host knows it from the link (never from the message).
    using CommandHandler = std::function<void(LanNetId sender, const LanArguments&)>;
    // Runs on each client for a client call, on this device's copy of the object it was sent on.
    using ClientCallHandler = std::function<void(LanNetId object, const LanArguments&)>;

    ~LanSession();
    LanSession(const LanSession&) = delete;
    LanSession& operator=(const LanSession&) = delete;

    // The current engine's session, made at first use.
    static LanSession& current();
    // Stops the current engine's server and client, as the library's static shutdown does.
    static void Shutdown();

    LanSessionSettings settings;
    LanSessionEvents events;

    // Hosting: the server plus this device's own client, whose player object starts at once.
    // False, with a log line, when the port cannot be opened.
    bool StartHost();
    void StopHost();
    // Joining: starts connecting to settings.networkAddress:networkPort. False when the address
    // does not resolve.
    bool StartClient();
    void StopClient();

    bool isServer() const;       // hosting now
    bool clientActive() const;   // this device's client is connected (a host's always is)
    bool isLocalPlayer(LanNetId object) const;
    std::vector<LanNetId> players() const;  // the player objects on this device, oldest first
    std::uint16_t listeningPort() const;   // a host's real port, else 0

    // Registration by name, once per name and session (a second registration of a name is refused).
    bool registerCommand(const std::string& name, CommandHandler handler);
    bool registerClientCall(const std::string& name, ClientCallHandler handler);
    bool isRegistered(const std::string& name) const;

    // From this device's own player object to the host. False when not connected, the name is
    // unknown or the message breaks a frame limit.
    bool sendCommand(const std::string& name, const LanArguments& arguments);
    // On the host: runs the client call on every client (this device's included) on `object`.
    bool sendClientCall(LanNetId object, const std::string& name, const LanArguments& arguments);
    // On the host: ends the link of the device whose player object this is (a peer that broke the rules).
    void dropPlayer(LanNetId object);

    // Services the links and runs the handlers and events due; the engine calls it each frame.
    void poll();

private:
    LanSession();
    struct State;
    std::unique_ptr<State> state_;
};

// The machine's own IPv4 addresses on interfaces that are up, not loopback (for a host to show).
std::vector<std::string> localIPv4Addresses();

}  // namespace engine
