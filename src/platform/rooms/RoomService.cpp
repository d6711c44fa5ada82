// The room service client: one WebSocket link to a kwrooms node at a time (RoomLink), the room
// this device is in as the service last told it, and the game's calls, state streams and scene
// loads. Link events are turned into listener events inside poll(), never inside the I/O, so a
// listener may connect, leave or disconnect while it runs.
#include "platform/rooms/RoomService.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/core/EngineLocal.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/net/LanAddress.h"
#include "platform/rooms/RoomCallTable.h"
#include "platform/rooms/RoomLink.h"
#include "platform/rooms/RoomSceneSync.h"

namespace engine {

namespace {

// One slot for each engine, empty until current() fills it; it owns the service.
const EngineLocal<std::unique_ptr<RoomService>> kService;

using Event = std::function<void(RoomListener&)>;

RoomFrame frameOf(RoomFrameKind kind) {
    RoomFrame frame;
    frame.kind = kind;
    return frame;
}

}  // namespace

// All that the service holds between polls. poll() takes events from the link, handle() changes
// this state to match, and notify() tells the listeners afterwards, so a listener that asks the
// service finds the new state.
struct RoomService::State {
    // The room as last told by the service. Outside a room it is a default Room, so the getters
    // give an empty name, no actors and master 0.
    struct Room {
        std::string name;
        std::vector<RoomActor> actors;
        RoomActor master = 0;
        std::vector<std::pair<std::string, std::string>> properties;
        std::int32_t max = 0;
        bool visible = true;
    };

    State(RoomService& service, Runtime& runtimeOfService)
        : owner(service), runtime(runtimeOfService), sceneSync(runtimeOfService.scenes()) {}

    RoomService& owner;
    Runtime& runtime;
    std::vector<RoomListener*> listeners;
    // Null while disconnected; replaced through openLink() and given up through retire().
    std::unique_ptr<RoomLink> link;
    std::vector<std::unique_ptr<RoomLink>> retiring;  // closing, polled until they have ended
    // Moves on whenever the link is replaced or dropped, so that the rest of a batch of events
    // from an older link is not handled after a listener disconnected.
    std::uint64_t epoch = 0;
    RoomClientState state = RoomClientState::Disconnected;
    bool welcomed = false;  // by the node of the current link
    std::string region;
    std::string version;
    std::string ticket;  // of the redirect being followed
    RoomActor actor = 0;
    Room room;
    // 0 after a random join, where this device does not know the number.
    std::int32_t askedMax = 0;  // seats of the room this device asked to create
    RoomCallTable calls;
    std::map<RoomObjectId, StateStream> streams;
    // In the runtime's time; 0 lets the next sendStates() send without waiting.
    double nextStateSend = 0;
    RoomSceneSync sceneSync;
    std::vector<Event> queued;  // raised outside poll(), told at the next one

    // Walks a copy, since a listener may add or remove listeners while it runs. Each one is looked
    // up again before its turn, so one that was removed by an earlier listener, and may be
    // destroyed by now, is not called. One added meanwhile hears from the next event on.
    void notify(const Event& event) {
        const std::vector<RoomListener*> snapshot = listeners;
        for (RoomListener* listener : snapshot)
            if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) event(*listener);
    }

    bool inRoom() const { return state == RoomClientState::Joined; }
    // The room test comes first: outside a room both numbers can be 0 and would match.
    bool isMaster() const { return inRoom() && actor == room.master; }

    // False when there is no link or the link refuses the frame. The calls that join, create or
    // leave a room change the state only after true, so a refused request does not leave the
    // client waiting for an answer.
    bool send(const RoomFrame& frame) {
        if (link && link->send(frame)) return true;
        spdlog::warn("Room frame '{}' not sent: it breaks a frame limit", frame.text);
        return false;
    }

    // The old link is retired first, which also moves the epoch on. The hello is queued at once,
    // ahead of anything else sent on this link, and goes out when the WebSocket opens. The caller
    // sets the client state, because a redirect keeps it at Joining while a new connection sets
    // Connecting.
    void openLink(const RoomEndpoint& endpoint, const RoomFrame& hello) {
        retire();
        link = std::make_unique<RoomLink>(endpoint, owner.settings.connectTimeoutSeconds);
        link->send(hello);
        welcomed = false;
    }

    // The link is moved aside rather than destroyed, because frames already queued on it, such as
    // a leave, are still to be sent; State::poll() keeps servicing it until it has finished. The
    // epoch moves even when there is no link.
    void retire() {
        ++epoch;
        if (!link) return;
        link->close();
        retiring.push_back(std::move(link));
    }

    // Forgets the room; true when this device was in one (or leaving it).
    bool forgetRoom() {
        // Read before anything else, and the state itself is left to the caller, which goes on to
        // Connected or Disconnected. Registered call handlers and state streams are kept for the
        // next room.
        const bool was = state == RoomClientState::Joined || state == RoomClientState::Leaving;
        room = Room{};
        calls.dropHeld();
        sceneSync.reset();
        return was;
    }

    // The link is gone for `cause`; the listeners hear it now, or at the next poll when `later`.
    void drop(RoomDisconnectCause cause, bool later) {
        retire();
        const bool wasInRoom = forgetRoom();
        state = RoomClientState::Disconnected;
        welcomed = false;
        actor = 0;
        ticket.clear();
        std::vector<Event> events;
        if (wasInRoom) events.emplace_back([](RoomListener& l) { l.OnLeftRoom(); });
        events.emplace_back([cause](RoomListener& l) { l.OnDisconnected(cause); });
        for (Event& event : events) later ? queued.push_back(std::move(event)) : notify(event);
    }

    void poll();
    void handle(const RoomLinkEvent& event);
    void handle(const RoomFrame& frame);
    void welcome(const RoomFrame& frame);
    void joined(const RoomFrame& frame);
    void actorLeft(const RoomFrame& frame);
    void redirect(const RoomFrame& frame);
    void sendStates();
};

void RoomService::State::poll() {
    // The queue is emptied before the events are told, so one that a listener queues here, by
    // disconnecting for example, waits for the next poll.
    for (const Event& event : std::exchange(queued, {})) notify(event);
    // Retired links are polled just to finish sending and closing; the events they return are
    // dropped.
    for (auto& closing : retiring) closing->poll();
    std::erase_if(retiring, [](const std::unique_ptr<RoomLink>& closing) { return closing->finished(); });
    if (link) {
        // The batch is a list of its own and outlives a change of link. A listener that
        // disconnects or reconnects during event 2 of 5 moves the epoch, and events 3 to 5 are
        // then skipped.
        const std::uint64_t current = epoch;
        for (const RoomLinkEvent& event : link->poll()) {
            if (epoch != current) break;
            handle(event);
        }
    }
    sendStates();
}

void RoomService::State::handle(const RoomLinkEvent& event) {
    if (event.kind == RoomLinkEvent::Kind::Received) return handle(event.frame);
    // Until the node has welcomed this device, nothing serves there.
    const RoomDisconnectCause cause = welcomed ? RoomDisconnectCause::ConnectionLost : RoomDisconnectCause::Unreachable;
    spdlog::warn("Room service link ended ({}): {}", cause == RoomDisconnectCause::Unreachable ? "unreachable" : "lost",
                 event.reason);
    drop(cause, false);
}

// Frames that do not fit the present state are ignored, since an answer can cross with a request
// on the wire. For example, a call that arrives after LeaveRoom() has set Leaving is not
// delivered.
void RoomService::State::handle(const RoomFrame& frame) {
    switch (frame.kind) {
    case RoomFrameKind::Welcome: return welcome(frame);
    case RoomFrameKind::JoinRandomFailed:
        if (state != RoomClientState::Joining) return;
        state = RoomClientState::Connected;
        return notify([](RoomListener& l) { l.OnJoinRandomFailed(); });
    case RoomFrameKind::Joined: return joined(frame);
    case RoomFrameKind::Left:
        // Passes for Joined as well as Leaving, so the service can also take this device out of a
        // room it did not ask to leave.
        if (!forgetRoom()) return;
        state = RoomClientState::Connected;
        return notify([](RoomListener& l) { l.OnLeftRoom(); });
    case RoomFrameKind::ActorJoined:
        // An actor already in the list is not added or announced twice.
        if (!inRoom() || std::find(room.actors.begin(), room.actors.end(), frame.actor) != room.actors.end()) return;
        room.actors.push_back(frame.actor);
        return notify([a = frame.actor](RoomListener& l) { l.OnPlayerEnteredRoom(a); });
    case RoomFrameKind::ActorLeft: return actorLeft(frame);
    case RoomFrameKind::Call:
        if (inRoom()) calls.deliver(frame.object, frame.text, frame.actor, frame.values);
        return;
    case RoomFrameKind::State:
        // A stream may have been set without a reader, and calling an empty std::function would
        // throw.
        if (auto found = streams.find(frame.object); inRoom() && found != streams.end() && found->second.read)
            found->second.read(frame.values);
        return;
    case RoomFrameKind::LoadScene:
        if (inRoom()) sceneSync.requestedByMaster(frame.text);
        return;
    case RoomFrameKind::Error:
        spdlog::warn("The room service closed the connection: {}", frame.text);
        return drop(RoomDisconnectCause::Refused, false);
    case RoomFrameKind::Redirect: return redirect(frame);
    default: spdlog::warn("Room service sent a frame only clients send; ignored");
    }
}

void RoomService::State::welcome(const RoomFrame& frame) {
    // A repeated welcome on the same link changes nothing; openLink() clears the flag for the next
    // one.
    if (welcomed) return;
    welcomed = true;
    // The link is set here: frames reach this point from its own poll, and the epoch test ends the
    // batch once it has been retired.
    link->settle();
    actor = frame.actor;
    // A redirected device stays joining: the node that holds its room seats it with the ticket.
    if (!ticket.empty()) return;
    state = RoomClientState::Connected;
    notify([](RoomListener& l) { l.OnConnectedToMaster(); });
}

void RoomService::State::joined(const RoomFrame& frame) {
    if (state != RoomClientState::Joining) return;
    // The redirect, if there was one, is over; a ticket left here would make a later welcome look
    // like part of it.
    ticket.clear();
    // joined does not tell the seats: a room found by a random join has the default size.
    const std::int32_t seats = askedMax > 0 ? askedMax : RoomOptions{}.maxPlayers;
    room = Room{frame.text, frame.actors, frame.master, frame.properties, seats, true};
    // Makes sure this device is in its own list, so PlayerCount() counts it whether or not the
    // frame named it.
    if (std::find(room.actors.begin(), room.actors.end(), actor) == room.actors.end()) room.actors.push_back(actor);
    state = RoomClientState::Joined;
    // A master sends its first states at the end of this same poll instead of waiting out an
    // interval from an earlier room.
    nextStateSend = 0;
    notify([](RoomListener& l) { l.OnJoinedRoom(); });
}

void RoomService::State::actorLeft(const RoomFrame& frame) {
    if (!inRoom() || std::find(room.actors.begin(), room.actors.end(), frame.actor) == room.actors.end()) return;
    std::erase(room.actors, frame.actor);
    const RoomActor previousMaster = room.master;
    // Set before the listeners are told, so one that asks IsMasterClient() inside OnPlayerLeftRoom
    // gets the new answer.
    room.master = frame.master;
    notify([a = frame.actor](RoomListener& l) { l.OnPlayerLeftRoom(a); });
    // The room is tested again because a listener may have left it or disconnected during
    // OnPlayerLeftRoom.
    if (room.master == previousMaster || !inRoom()) return;
    // A request still awaited from the former master must not absorb one from the new master.
    sceneSync.reset();
    notify([m = room.master](RoomListener& l) { l.OnMasterClientSwitched(m); });
}

// Moves the pending join to another node: a new link opens with the same region and version plus
// the ticket, while the state stays Joining. The listeners hear nothing of it unless the address
// is bad.
void RoomService::State::redirect(const RoomFrame& frame) {
    if (state != RoomClientState::Joining) return;
    const std::optional<LanHostPort> node = parseHostAndPort(frame.text, 0);
    if (!node || node->port == 0) {
        spdlog::warn("Room service redirected to '{}', which is no address", frame.text);
        return drop(RoomDisconnectCause::Unreachable, false);
    }
    spdlog::info("Room service sends this device to node {}", frame.text);
    // Kept beyond the hello, because welcome() tells a redirect from a first connection by it.
    ticket = frame.ticket;
    RoomFrame hello = frameOf(RoomFrameKind::Hello);
    hello.text = version;
    hello.region = region;
    hello.ticket = ticket;
    openLink(RoomEndpoint{node->host, node->port}, hello);
}

void RoomService::State::sendStates() {
    const double rate = owner.settings.stateSendRate;
    // A rate of 0 or less turns the streams off, which also keeps it out of the division below.
    if (!isMaster() || streams.empty() || rate <= 0) return;
    const double now = runtime.time().time;
    if (now < nextStateSend) return;
    // Counted from now, not from the time that was due, so a slow frame causes no burst. At 10 per
    // second, a send at 3.00 makes 3.10 the next; if the next frame comes at 3.25, one set goes
    // out and the one after is due at 3.35.
    nextStateSend = now + 1.0 / rate;
    // The ids are copied first because a writer is game code and may add or remove streams, which
    // could invalidate an iterator over the map. Streams without a writer are left out.
    std::vector<RoomObjectId> objects;
    for (const auto& [object, stream] : streams)
        if (stream.write) objects.push_back(object);
    for (RoomObjectId object : objects) {
        auto found = streams.find(object);
        if (found == streams.end()) continue;  // a writer removed it
        RoomFrame frame = frameOf(RoomFrameKind::State);
        frame.object = object;
        frame.values = found->second.write();
        send(frame);
    }
}

RoomService::RoomService() : state_(std::make_unique<State>(*this, Runtime::current())) {
    // Makes the service known to its runtime, which is where existing() looks for it.
    state_->runtime.provide<RoomService>(this);
}

RoomService::~RoomService() {
    // Withdraws the entry only while it still points here, so another service put in its place
    // stays.
    if (state_->runtime.service<RoomService>() == this) state_->runtime.provide<RoomService>(nullptr);
}

RoomService& RoomService::current() {
    std::unique_ptr<RoomService>& held = kService.value();
    // The constructor is private, so std::make_unique could not call it.
    if (!held) held.reset(new RoomService());
    return *held;
}

// Asks the runtime rather than the slot that current() fills, so looking for a service does not
// make one.
RoomService* RoomService::existing() { return Runtime::exists() ? Runtime::current().service<RoomService>() : nullptr; }

// The pointer is not owned: a listener must be removed before it is destroyed. Adding it twice has
// no effect, so it hears each event once.
void RoomService::addListener(RoomListener* listener) {
    if (std::find(state_->listeners.begin(), state_->listeners.end(), listener) == state_->listeners.end())
        state_->listeners.push_back(listener);
}

void RoomService::removeListener(RoomListener* listener) { std::erase(state_->listeners, listener); }

bool RoomService::ConnectToRegion(const std::string& regionCode, const std::string& gameVersion) {
    State& s = *state_;
    // The override wins over the table, even for a region code the table does not have.
    std::optional<RoomEndpoint> endpoint = settings.endpointOverride;
    if (const auto found = settings.regions.endpoints.find(regionCode);
        !endpoint && found != settings.regions.endpoints.end())
        endpoint = found->second;
    if (!endpoint) {
        spdlog::warn("Room service region '{}' has no address in the configuration", regionCode);
        return false;
    }
    if (s.state != RoomClientState::Disconnected) {
        // Already connected or on the way there with the same region and version: true, but
        // nothing restarts and no new event is raised by this call.
        if (regionCode == s.region && gameVersion == s.version) return true;
        // Connecting, Connected and Joining fall through, and the link is replaced below without
        // an OnDisconnected for the old one.
        if (s.state == RoomClientState::Joined || s.state == RoomClientState::Leaving) {
            spdlog::warn("Room service: leave the room before connecting to region '{}'", regionCode);
            return false;
        }
    }
    RoomFrame hello = frameOf(RoomFrameKind::Hello);
    hello.text = gameVersion;
    hello.region = regionCode;
    // Encoded here just to test the names, before the present link is given up, so a bad name
    // leaves an existing connection as it was.
    if (!RoomFrameCodec::encode(hello)) {
        spdlog::warn("Room service: region '{}' or game version '{}' is not a valid name", regionCode, gameVersion);
        return false;
    }
    // With an old ticket, welcome() would take this connection for a redirect and not report it.
    s.ticket.clear();
    s.openLink(*endpoint, hello);
    s.state = RoomClientState::Connecting;
    s.region = regionCode;
    s.version = gameVersion;
    spdlog::info("Connecting to the room service of region '{}' at {}:{}", regionCode, endpoint->host, endpoint->port);
    return true;
}

void RoomService::Disconnect() {
    if (state_->state == RoomClientState::Disconnected && !state_->link) return;
    // The state changes at once, but the events wait for the next poll, so no listener runs inside
    // the caller's own code.
    state_->drop(RoomDisconnectCause::ClientDisconnect, true);
}

RoomClientState RoomService::state() const { return state_->state; }
// False again during a redirect, until the new node has welcomed this device.
bool RoomService::IsConnected() const { return state_->welcomed && state_->state != RoomClientState::Disconnected; }
// Joining and Leaving are left out, as an answer is still due in both.
bool RoomService::IsConnectedAndReady() const {
    return state_->state == RoomClientState::Connected || state_->state == RoomClientState::Joined;
}
std::string RoomService::region() const { return state_->region; }

bool RoomService::JoinRandomRoom() {
    if (state_->state != RoomClientState::Connected) return false;
    if (!state_->send(frameOf(RoomFrameKind::JoinRandom))) return false;
    // Tells joined() to use the default number of seats.
    state_->askedMax = 0;
    state_->state = RoomClientState::Joining;
    return true;
}

// Accepted only while connected and in no room, so a second request cannot be made before the
// first is answered.
bool RoomService::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (state_->state != RoomClientState::Connected) return false;
    RoomFrame create = frameOf(RoomFrameKind::CreateRoom);
    create.text = name;
    create.max = options.maxPlayers;
    create.properties = options.customRoomProperties;
    create.lobby = options.customRoomPropertiesForLobby;
    if (!state_->send(create)) return false;
    state_->askedMax = options.maxPlayers;
    state_->state = RoomClientState::Joining;
    return true;
}

// InRoom() is false from here on, but the room's name and actors stay readable until the service
// answers; OnLeftRoom comes with that answer.
bool RoomService::LeaveRoom() {
    if (!state_->inRoom() || !state_->send(frameOf(RoomFrameKind::Leave))) return false;
    state_->state = RoomClientState::Leaving;
    state_->calls.dropHeld();
    return true;
}

bool RoomService::InRoom() const { return state_->inRoom(); }
bool RoomService::IsMasterClient() const { return state_->isMaster(); }
// Given by the welcome and kept from room to room; it returns to 0 when the connection is dropped.
RoomActor RoomService::localActor() const { return state_->actor; }
RoomActor RoomService::masterActor() const { return state_->room.master; }
std::string RoomService::roomName() const { return state_->room.name; }
std::vector<RoomActor> RoomService::actors() const { return state_->room.actors; }
std::int32_t RoomService::PlayerCount() const { return static_cast<std::int32_t>(state_->room.actors.size()); }
std::int32_t RoomService::MaxPlayers() const { return state_->room.max; }
std::vector<std::pair<std::string, std::string>> RoomService::CustomProperties() const {
    return state_->room.properties;
}
bool RoomService::IsVisible() const { return state_->room.visible; }

void RoomService::SetVisible(bool visible) {
    if (!state_->isMaster()) {
        spdlog::info("Room service: only the room's master may show or hide the room");
        return;
    }
    // The game sets it every frame; only a change goes to the service.
    if (state_->room.visible == visible) return;
    RoomFrame frame = frameOf(RoomFrameKind::SetVisible);
    frame.visible = visible;
    // Remembered only when sent, so after a failed send the next call tries again.
    if (state_->send(frame)) state_->room.visible = visible;
}

void RoomService::registerCall(RoomObjectId object, const std::string& name, CallHandler handler) {
    state_->calls.add(object, name, std::move(handler));
}

// Both the calls and the stream go, so handlers that refer to the scene object are not kept after
// it.
void RoomService::unregisterObject(RoomObjectId object) {
    state_->calls.removeObject(object);
    state_->streams.erase(object);
}

bool RoomService::sendCall(RoomObjectId object, const std::string& name, RoomCallTarget target,
                           const RoomValues& args) {
    State& s = *state_;
    if (!s.inRoom()) return false;
    RoomFrame call = frameOf(RoomFrameKind::Call);
    call.target = target;
    call.actor = s.actor;
    call.object = object;
    call.text = name;
    call.values = args;
    // All runs here and goes out. The two Others targets only go out. Master runs here alone when
    // this device is the master, and otherwise only goes out.
    const bool runsHere = target == RoomCallTarget::All || (target == RoomCallTarget::Master && s.isMaster());
    const bool goesOut = target != RoomCallTarget::Master || !s.isMaster();
    // Sent before it runs here, so that calls its receiver makes reach the others after it.
    if (goesOut ? !s.send(call) : !RoomFrameCodec::encode(call)) return false;
    if (runsHere) s.calls.deliver(object, name, s.actor, args);
    return true;
}

// Replaces the stream the object had, if any.
void RoomService::setStateStream(RoomObjectId object, StateStream stream) {
    state_->streams[object] = std::move(stream);
}

// The object does not matter: the master owns them all, and outside a room the answer is false.
bool RoomService::IsMine(RoomObjectId) const { return state_->isMaster(); }

std::shared_ptr<AsyncOperation> RoomService::LoadLevel(const std::string& scene) {
    State& s = *state_;
    if (!s.inRoom()) return nullptr;
    SceneManager& scenes = s.runtime.scenes();
    if (!scenes.hasScene(scene)) return scenes.loadSceneAsync(scene);  // logs it, and is done at once
    // A copy, because requestedHere() may replace the operation. Holding the old one also keeps
    // its address from being used again, so the comparison below is reliable.
    const std::shared_ptr<AsyncOperation> before = s.sceneSync.operation();
    std::shared_ptr<AsyncOperation> operation = s.sceneSync.requestedHere(scene, s.isMaster());
    // A different operation means this request started a load. Asking again while the scene is
    // loading gives the same one back, so the room is not told twice; after the load is done, a
    // new request starts and announces another.
    if (s.isMaster() && operation != before) {
        RoomFrame load = frameOf(RoomFrameKind::LoadScene);
        load.text = scene;
        s.send(load);
    }
    return operation;
}

void RoomService::poll() {
    // Lives until the end of the function, so it spans every listener and handler this poll runs.
    const Runtime::Scope in(state_->runtime);
    state_->poll();
}

}  // namespace engine
