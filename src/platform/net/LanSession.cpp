#include "platform/net/LanSession.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/EngineLocal.h"
#include "platform/core/Runtime.h"
#include "platform/net/LanFrameCodec.h"
#include "platform/net/LanTransport.h"

namespace engine {

namespace {

// The session's own messages start with this character; no game name may (see registerName).
constexpr char kReservedPrefix = '@';
// Host to a client: [object id, 1 when the object is the receiver's own player else 0].
const std::string kSpawn = "@spawn";
constexpr std::uint32_t kNoPeer = std::numeric_limits<std::uint32_t>::max();
// The one remote device of a battle, plus slots so that further devices are accepted by ENet and
// then told no at once, instead of waiting for a free slot or their connection time-out.
constexpr std::size_t kTransportPeers = 4;

const EngineLocal<std::unique_ptr<LanSession>> kSession;

// Handlers are copied before they run: one may replace itself (or its neighbours) while running.
void raise(const std::function<void()>& event) {
    const auto handler = event;
    if (handler) handler();
}

void raise(const std::function<void(LanNetId)>& event, LanNetId object) {
    const auto handler = event;
    if (handler) handler(object);
}

// A name from the wire as a log line may show it (control and non-ASCII bytes as '?'): another
// device may send any bytes.
std::string printable(const std::string& name) {
    std::string shown = name;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    return shown;
}

bool isReserved(const std::string& name) { return !name.empty() && name.front() == kReservedPrefix; }

std::optional<LanNetId> objectIdOf(const LanArgument& argument) {
    const auto* value = std::get_if<std::int32_t>(&argument);
    if (!value || *value <= 0) return std::nullopt;
    return static_cast<LanNetId>(*value);
}

}  // namespace

struct LanSession::State {
    State(LanSession& session, Runtime& runtimeOfSession) : owner(session), runtime(runtimeOfSession) {}

    LanSession& owner;
    Runtime& runtime;
    std::unique_ptr<LanTransport> link;
    bool hosting = false;
    bool connected = false;  // a client whose host has answered
    // Moves on whenever the link starts or stops, so that a batch of events from an older link
    // is not dispatched after a handler stopped or restarted the session.
    std::uint64_t epoch = 0;
    bool dispatching = false;
    std::vector<LanNetId> objects;  // oldest first
    LanNetId own = 0;
    std::uint32_t hostPeer = kNoPeer;  // a client's link to its host
    // A host takes one remote device in its life: a battle has two players.
    bool remoteAccepted = false;
    std::uint32_t remotePeer = kNoPeer;
    LanNetId remoteObject = 0;
    LanNetId nextId = 1;
    std::map<std::string, CommandHandler> commands;
    std::map<std::string, ClientCallHandler> clientCalls;

    bool knows(LanNetId object) const { return std::find(objects.begin(), objects.end(), object) != objects.end(); }

    // Ends the link silently and returns the objects it held, for the caller to announce.
    std::vector<LanNetId> takeDown() {
        ++epoch;
        link.reset();
        hosting = false;
        connected = false;
        own = 0;
        hostPeer = kNoPeer;
        remotePeer = kNoPeer;
        remoteObject = 0;
        return std::exchange(objects, {});
    }

    void announceGone(const std::vector<LanNetId>& gone) const {
        for (const LanNetId object : gone) raise(owner.events.playerDestroyed, object);
    }

    void announceStarted(LanNetId object) const {
        const std::uint64_t before = epoch;
        raise(owner.events.playerStarted, object);
        if (object == own && epoch == before) raise(owner.events.playerStartedLocal, object);
    }

    void handle(const LanEvent& event) {
        if (hosting)
            handleOnHost(event);
        else
            handleOnClient(event);
    }

    void handleOnHost(const LanEvent& event) {
        switch (event.type) {
        case LanEventType::Connected:
            if (event.peer == LanTransport::kLocalPeer)
                announceStarted(own);
            else
                acceptRemote(event.peer);
            break;
        case LanEventType::Disconnected:
            if (event.peer == remotePeer) remoteGone();
            break;
        case LanEventType::Received:
            if (event.peer == LanTransport::kLocalPeer)
                runClientCall(event.message);
            else if (event.peer == remotePeer)
                runCommand(remoteObject, event.message);
            else
                spdlog::warn("LAN: dropped '{}' from a device outside the session", printable(event.message.command));
            break;
        }
    }

    void handleOnClient(const LanEvent& event) {
        switch (event.type) {
        case LanEventType::Connected:
            connected = true;
            hostPeer = event.peer;
            spdlog::info("LAN: connected to the host");
            break;
        case LanEventType::Disconnected: linkLost(); break;
        case LanEventType::Received:
            if (event.message.command == kSpawn)
                spawn(event.message.arguments);
            else
                runClientCall(event.message);
            break;
        }
    }

    void acceptRemote(std::uint32_t peer) {
        if (remoteAccepted) {
            spdlog::warn("LAN: refused a third device (peer {}): a battle has two players", peer);
            link->disconnect(peer);
            return;
        }
        remoteAccepted = true;
        remotePeer = peer;
        remoteObject = nextId++;
        objects.push_back(remoteObject);
        // The new device learns every object there is, its own last.
        for (const LanNetId object : objects) {
            const std::int32_t mine = object == remoteObject ? 1 : 0;
            link->send(peer, {kSpawn, {static_cast<std::int32_t>(object), mine}});
        }
        announceStarted(remoteObject);
    }

    void remoteGone() {
        const LanNetId gone = remoteObject;
        std::erase(objects, gone);
        remotePeer = kNoPeer;
        remoteObject = 0;
        raise(owner.events.playerDestroyed, gone);
    }

    void linkLost() {
        spdlog::info("LAN: the link to the host is gone");
        announceGone(takeDown());
        raise(owner.events.clientDisconnected);
    }

    void spawn(const LanArguments& arguments) {
        const bool wellFormed =
            arguments.size() == 2 && objectIdOf(arguments[0]) && std::holds_alternative<std::int32_t>(arguments[1]);
        const std::int32_t mine = wellFormed ? std::get<std::int32_t>(arguments[1]) : -1;
        const LanNetId object = wellFormed ? *objectIdOf(arguments[0]) : 0;
        if (!wellFormed || (mine != 0 && mine != 1) || knows(object) || (mine == 1 && own != 0)) {
            spdlog::warn("LAN: dropped a malformed or repeated player object from the host");
            return;
        }
        objects.push_back(object);
        if (mine == 1) own = object;
        announceStarted(object);
    }

    // On the host, from the remote device: `sender` is that device's object, known from the link.
    void runCommand(LanNetId sender, const LanMessage& message) {
        const auto found = commands.find(message.command);
        if (found == commands.end()) {
            const bool misdirected = clientCalls.count(message.command) > 0;
            spdlog::warn("LAN: dropped '{}' from a client: {}", printable(message.command),
                         misdirected ? "a client call may only come from the host" : "no such command");
            return;
        }
        const CommandHandler handler = found->second;
        handler(sender, message.arguments);
    }

    // On a client (a host's own included): the first argument names the object the call runs on.
    void runClientCall(const LanMessage& message) {
        const auto found = clientCalls.find(message.command);
        if (found == clientCalls.end()) {
            const bool misdirected = commands.count(message.command) > 0;
            spdlog::warn("LAN: dropped '{}' from the host: {}", printable(message.command),
                         misdirected ? "a command may only go to the host" : "no such client call");
            return;
        }
        const auto object = message.arguments.empty() ? std::nullopt : objectIdOf(message.arguments.front());
        if (!object || !knows(*object)) {
            spdlog::warn("LAN: dropped '{}' from the host: it names no player object of this device",
                         printable(message.command));
            return;
        }
        const ClientCallHandler handler = found->second;
        handler(*object, LanArguments(message.arguments.begin() + 1, message.arguments.end()));
    }

    bool registerName(const std::string& name, bool handlerSet) const {
        const char* problem = nullptr;
        if (name.empty() || name.size() > LanFrameCodec::kMaxCommandBytes)
            problem = "its length is out of bounds";
        else if (isReserved(name))
            problem = "its first character is the session's own";
        else if (commands.count(name) > 0 || clientCalls.count(name) > 0)
            problem = "it is registered already";
        else if (!handlerSet)
            problem = "it has no handler";
        if (problem) spdlog::warn("LAN: cannot register '{}': {}", name, problem);
        return problem == nullptr;
    }
};

LanSession::LanSession() : state_(std::make_unique<State>(*this, Runtime::current())) {
    // The engine polls the session it finds among its runtime's services.
    state_->runtime.provide<LanSession>(this);
}

LanSession::~LanSession() {
    if (state_->runtime.service<LanSession>() == this) state_->runtime.provide<LanSession>(nullptr);
}

LanSession& LanSession::current() {
    std::unique_ptr<LanSession>& held = kSession.value();
    if (!held) held.reset(new LanSession());
    return *held;
}

void LanSession::Shutdown() {
    if (!Runtime::exists()) return;
    LanSession* session = Runtime::current().service<LanSession>();
    if (!session) return;
    if (session->isServer())
        session->StopHost();
    else
        session->StopClient();
}

bool LanSession::StartHost() {
    State& s = *state_;
    if (s.link) {
        spdlog::warn("LAN: cannot host: the session is running already");
        return false;
    }
    s.link = LanTransport::host(settings.networkPort, kTransportPeers);
    if (!s.link) return false;
    ++s.epoch;
    s.hosting = true;
    s.remoteAccepted = false;
    s.nextId = 1;
    s.own = s.nextId++;
    s.objects = {s.own};
    spdlog::info("LAN: hosting on port {}", s.link->port());
    return true;
}

void LanSession::StopHost() {
    if (!state_->hosting) return;
    state_->announceGone(state_->takeDown());
    raise(events.hostStopped);
}

bool LanSession::StartClient() {
    State& s = *state_;
    if (s.link) {
        spdlog::warn("LAN: cannot join: the session is running already");
        return false;
    }
    s.link = LanTransport::connect(settings.networkAddress, settings.networkPort);
    if (!s.link) return false;
    ++s.epoch;
    spdlog::info("LAN: joining {}:{}", settings.networkAddress, settings.networkPort);
    return true;
}

void LanSession::StopClient() {
    // A host's client cannot go without its server.
    if (state_->hosting) {
        StopHost();
        return;
    }
    if (state_->link) state_->announceGone(state_->takeDown());
}

bool LanSession::isServer() const { return state_->hosting; }

bool LanSession::clientActive() const { return state_->hosting || state_->connected; }

bool LanSession::isLocalPlayer(LanNetId object) const { return object != 0 && object == state_->own; }

std::vector<LanNetId> LanSession::players() const { return state_->objects; }

std::uint16_t LanSession::listeningPort() const { return state_->hosting ? state_->link->port() : 0; }

bool LanSession::registerCommand(const std::string& name, CommandHandler handler) {
    if (!state_->registerName(name, static_cast<bool>(handler))) return false;
    state_->commands.emplace(name, std::move(handler));
    return true;
}

bool LanSession::registerClientCall(const std::string& name, ClientCallHandler handler) {
    if (!state_->registerName(name, static_cast<bool>(handler))) return false;
    state_->clientCalls.emplace(name, std::move(handler));
    return true;
}

bool LanSession::isRegistered(const std::string& name) const {
    return state_->commands.count(name) > 0 || state_->clientCalls.count(name) > 0;
}

bool LanSession::sendCommand(const std::string& name, const LanArguments& arguments) {
    State& s = *state_;
    const auto found = s.commands.find(name);
    if (found == s.commands.end()) {
        spdlog::warn("LAN: cannot send '{}': no such command", name);
        return false;
    }
    if (s.own == 0) return false;  // not connected, or the host has not spawned this device's player yet
    LanMessage message{name, arguments};
    if (!s.hosting) return s.link->send(s.hostPeer, message);
    // The host's own player needs no link, but its commands keep the limits a client's have.
    if (!LanFrameCodec::encode(message)) {
        spdlog::error("LAN: command '{}' breaks the frame limits, not run", name.substr(0, 64));
        return false;
    }
    const CommandHandler handler = found->second;
    handler(s.own, arguments);
    return true;
}

bool LanSession::sendClientCall(LanNetId object, const std::string& name, const LanArguments& arguments) {
    State& s = *state_;
    if (!s.hosting) return false;
    if (s.clientCalls.count(name) == 0 || !s.knows(object)) {
        spdlog::warn("LAN: cannot send client call '{}' on object {}: unknown call or object", name, object);
        return false;
    }
    LanMessage message{name, {static_cast<std::int32_t>(object)}};
    message.arguments.insert(message.arguments.end(), arguments.begin(), arguments.end());
    // The host's own client first, through its queue: a message too big for the frame stops here.
    if (!s.link->send(LanTransport::kLocalPeer, message)) return false;
    return s.remotePeer == kNoPeer || s.link->send(s.remotePeer, message);
}

void LanSession::dropPlayer(LanNetId object) {
    State& s = *state_;
    if (!s.hosting || object == 0 || object != s.remoteObject) return;
    spdlog::warn("LAN: dropping the device of player object {}", object);
    s.link->disconnect(s.remotePeer);
    s.remoteGone();
}

void LanSession::poll() {
    State& s = *state_;
    // A handler that polls would run newer events before the rest of this batch.
    if (!s.link || s.dispatching) return;
    const std::uint64_t epoch = s.epoch;
    const std::vector<LanEvent> batch = s.link->poll();
    struct Dispatching {
        bool& flag;
        ~Dispatching() { flag = false; }
    };
    s.dispatching = true;
    const Dispatching guard{s.dispatching};
    for (const LanEvent& event : batch) {
        if (s.epoch != epoch) break;
        s.handle(event);
    }
}

}  // namespace engine
