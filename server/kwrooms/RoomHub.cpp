/*
 * Runs the rooms of one node: it decodes the frames of each client, dispatches them by kind, and
 * answers or relays through the sink. A client begins with onOpen, must send hello before any
 * other frame, and may then join, create and leave rooms until onClose. Clients and rooms are
 * linked in seat and parted in unseat, which keep the directory's count of free seats up to date.
 * A call to reject destroys the Client, so handlers return right after it and must not touch the
 * client again.
 */
#include "kwrooms/RoomHub.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "kwrooms/CallCatalogue.h"
#include "kwrooms/RelayFrameWriter.h"
#include "platform/rooms/RoomFrameNames.h"

namespace kwrooms {

namespace {

using engine::RoomCallTarget;
using engine::RoomFrame;
using engine::RoomFrameCodec;
using engine::RoomFrameKind;

// Null when the codec refuses the frame, which callers test before sending. One buffer then serves
// every receiver.
SharedBytes encoded(const RoomFrame& frame) {
    auto bytes = RoomFrameCodec::encode(frame);
    if (!bytes) return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

RoomFrame frameOf(RoomFrameKind kind) {
    RoomFrame frame;
    frame.kind = kind;
    return frame;
}

}  // namespace

RoomHub::RoomHub(RoomDirectory& directory, HubSink& sink, HubOptions options)
    : directory_(directory), sink_(sink), options_(std::move(options)), self_(std::make_shared<RoomHub*>(this)) {}

// Rooms still on offer are withdrawn, or a directory shared with other nodes would keep sending
// clients to them.
RoomHub::~RoomHub() {
    for (auto& [name, room] : rooms_)
        if (room->offered > 0) directory_.withdraw(pools_.name(room->pool), name);
}

// Seconds from an arbitrary starting point unless options_.clock is set, so only differences
// between two readings mean anything.
double RoomHub::now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The pool starts at 0, which is PoolTable::kNone, so a client that goes before its hello has
// nothing to release.
void RoomHub::onOpen(ConnectionId id) {
    clients_.emplace(id, Client{0, 0, false, false, nullptr, TokenBucket(now(), options_.burstFrames)});
}

void RoomHub::onFrame(ConnectionId id, const std::uint8_t* data, std::size_t size) {
    const auto found = clients_.find(id);
    // Frames can still arrive for a client that reject has already forgotten; they are ignored.
    if (found == clients_.end()) return;
    Client& client = found->second;
    // Charged before the size check and the decoding, so a client over its rate is cut off without
    // any parsing.
    if (!client.bucket.take(now(), options_.framesPerSecond, options_.burstFrames))
        return reject(id, "too many frames (rate limit)");
    if (size > RoomFrameCodec::kMaxFrameBytes) return reject(id, "oversized frame");
    std::string error;
    auto frame = RoomFrameCodec::decode(data, size, error);
    if (!frame) return reject(id, "undecodable frame: " + error);
    // Past this point the handlers can rely on the client having a pool and an actor number.
    if (!client.welcomed && frame->kind != RoomFrameKind::Hello) return reject(id, "a frame before hello");
    dispatch(id, client, *frame);
}

// After a reject the client is already gone, and forget then finds nothing to do.
void RoomHub::onClose(ConnectionId id) { forget(id); }

void RoomHub::dispatch(ConnectionId id, Client& client, RoomFrame& frame) {
    switch (frame.kind) {
    case RoomFrameKind::Hello:
        if (client.welcomed) return reject(id, "a second hello");
        return hello(id, client, frame);
    case RoomFrameKind::JoinRandom: return joinRandom(id, client);
    case RoomFrameKind::CreateRoom: return createRoom(id, client, frame);
    case RoomFrameKind::Leave: return leave(id, client);
    case RoomFrameKind::SetVisible: return setVisible(id, client, frame);
    case RoomFrameKind::Call: return call(id, client, frame);
    case RoomFrameKind::State:
    case RoomFrameKind::LoadScene: return relayFromMaster(id, client, frame);
    // Kinds that the hub itself sends, such as Welcome or Joined, end up here when a client sends
    // them.
    default: return reject(id, "a kind of frame clients may not send");
    }
}

void RoomHub::hello(ConnectionId id, Client& client, const RoomFrame& frame) {
    // Taken before the ticket is looked at: if that fails, reject leads to forget, which releases
    // the pool again.
    client.pool = pools_.acquire(frame.region, frame.text);
    Room* room = nullptr;
    if (!frame.ticket.empty()) {
        const auto name = directory_.roomOfTicket(frame.ticket);
        if (!name) return reject(id, "a ticket not valid on this node");
        const auto found = rooms_.find(*name);
        room = found == rooms_.end() ? nullptr : found->second.get();
        // A genuine ticket is no reservation: the room may have closed or filled up since it was
        // issued, or belong to another pool than the one this hello names.
        if (!room || room->pool != client.pool || room->freeSeats() <= 0)
            return reject(id, "the ticket's room is gone or full");
    }
    client.welcomed = true;
    client.actor = nextActor_;
    // Wraps from 2147483647 to 1, which avoids signed overflow and skips 0, the number a client
    // has before its hello.
    nextActor_ = nextActor_ == std::numeric_limits<std::int32_t>::max() ? 1 : nextActor_ + 1;
    RoomFrame welcome = frameOf(RoomFrameKind::Welcome);
    welcome.actor = client.actor;
    send(id, welcome);
    // Seated only after Welcome has been sent, so the client knows its own actor number when the
    // list of actors arrives.
    if (room) seat(id, client, *room);
}

void RoomHub::joinRandom(ConnectionId id, Client& client) {
    if (client.room || client.seeking) return reject(id, "joinRandom while in a room");
    // Set before asking, because the directory may answer before takeSeat returns, and seatFound
    // discards an answer for a client that is not seeking.
    client.seeking = true;
    // The callback holds the hub weakly and the client by id, since either may be gone when the
    // answer comes.
    std::weak_ptr<RoomHub*> hub = self_;
    directory_.takeSeat(pools_.name(client.pool), [hub, id](const std::optional<RoomAddress>& address) {
        if (const auto self = hub.lock()) (*self)->seatFound(id, address);
    });
}

void RoomHub::seatFound(ConnectionId id, const std::optional<RoomAddress>& address) {
    Room* room = nullptr;
    if (address && address->node == directory_.node()) {
        const auto found = rooms_.find(address->room);
        if (found != rooms_.end()) {
            room = found->second.get();
            // Take a room of three with one member and 2 seats offered: this makes it 1. Once the
            // asker is seated, 1 seat is free, which equals offered, so publish has nothing to
            // tell. If the asker is gone, 2 seats are free against 1 offered, and publish offers
            // the room again with 2.
            room->offered = std::max(0, room->offered - 1);  // the directory gave that seat away
        }
    }
    const auto found = clients_.find(id);
    Client* client = found == clients_.end() ? nullptr : &found->second;
    if (!client || !client->seeking) {
        // The asker left or went; the seat it was given goes back to the directory.
        if (room) publish(*room);
        return;
    }
    client->seeking = false;
    // The room is checked again because it may have changed since the directory handed out the
    // seat.
    if (room && room->pool == client->pool && room->freeSeats() > 0) return seat(id, *client, *room);
    // The room lives on another node: the client is told its address and given a ticket to present
    // in its hello there. An empty ticket falls through to the failure below.
    if (address && address->node != directory_.node()) {
        RoomFrame redirect = frameOf(RoomFrameKind::Redirect);
        redirect.text = address->node;
        redirect.ticket = directory_.ticketFor(*address);
        if (!redirect.ticket.empty()) return send(id, redirect);
    }
    // A room of this node that could not be used gets its count corrected in the directory.
    if (room) publish(*room);
    send(id, frameOf(RoomFrameKind::JoinRandomFailed));
}

void RoomHub::createRoom(ConnectionId id, Client& client, const RoomFrame& frame) {
    if (client.room || client.seeking) return reject(id, "createRoom while in a room");
    if (frame.max < 1 || frame.max > static_cast<std::int32_t>(engine::room_frame_names::kMaxActors))
        return reject(id, "a room size out of range");
    // Rooms are keyed by name alone, so a name can be used once per node, whatever the pool.
    if (rooms_.count(frame.text)) return reject(id, "a room of that name exists");
    auto room = std::make_unique<Room>();
    room->name = frame.text;
    room->pool = client.pool;
    // The room counts as a user of its own, so the pool's name stays available for offers and
    // withdrawals after the creator has left.
    pools_.acquire(room->pool);
    room->max = frame.max;
    room->master = client.actor;
    room->properties = frame.properties;
    // The map owns the room through a pointer, so its address stays fixed while the map grows;
    // Client::room depends on that.
    Room& created = *rooms_.emplace(frame.text, std::move(room)).first->second;
    seat(id, client, created);
}

void RoomHub::leave(ConnectionId id, Client& client) {
    // Abandons a search under way: when its answer comes, seatFound gives the seat back.
    client.seeking = false;
    if (client.room) unseat(id, client);
    // Sent even to a client that was in no room.
    send(id, frameOf(RoomFrameKind::Left));
}

void RoomHub::setVisible(ConnectionId id, Client& client, const RoomFrame& frame) {
    if (!client.room) return reject(id, "setVisible while in no room");
    if (client.room->master != client.actor) return reject(id, "setVisible from a non-master");
    // Hiding a room takes it out of random joining through publish; its members stay seated.
    client.room->visible = frame.visible;
    publish(*client.room);
}

void RoomHub::call(ConnectionId id, Client& client, RoomFrame& frame) {
    if (!client.room) return reject(id, "a call while in no room");
    const CallRule* rule = CallCatalogue::find(frame.text);
    if (!rule) return reject(id, "an unknown call");
    if (!CallCatalogue::fits(*rule, frame.values)) return reject(id, "wrong arguments for " + std::string(rule->name));
    Room& room = *client.room;
    const bool fromMaster = room.master == client.actor;
    if (rule->masterOnly && !fromMaster) return reject(id, std::string(rule->name) + " from a non-master");
    if (frame.target == RoomCallTarget::Master && fromMaster) return;  // the master ran it itself
    // Overwrites whatever actor the client put in the frame, so receivers see the true sender.
    frame.actor = client.actor;
    const SharedBytes bytes = RelayFrameWriter::write(frame);
    // A call that breaks a codec limit is dropped, but its sender stays connected.
    if (!bytes) return;
    if (frame.target == RoomCallTarget::Master) {
        for (ConnectionId member : room.members)
            if (clients_.at(member).actor == room.master) sink_.send(member, bytes);
        return;
    }
    sendToOthers(room, id, bytes);
    // Buffered calls are kept as encoded bytes, so someone who joins later gets them with the
    // original sender's actor number, even if that player has left.
    if (frame.target != RoomCallTarget::OthersBuffered) return;
    if (room.buffered.size() >= options_.maxBufferedCalls) room.buffered.erase(room.buffered.begin());
    if (options_.maxBufferedCalls > 0) room.buffered.push_back(bytes);
}

// State streams and scene loads: scene objects belong to the master, so only it may send them.
void RoomHub::relayFromMaster(ConnectionId id, Client& client, RoomFrame& frame) {
    const std::string kind(engine::room_frame_names::kindName(frame.kind));
    if (!client.room) return reject(id, kind + " while in no room");
    if (client.room->master != client.actor) return reject(id, kind + " from a non-master");
    // Set by the hub, as for calls, so the frame names the real master.
    frame.actor = client.actor;
    if (const SharedBytes bytes = RelayFrameWriter::write(frame)) sendToOthers(*client.room, id, bytes);
}

// The members already seated hear of the arrival, then the newcomer gets Joined, and the buffered
// calls follow, so that it knows the room before they reach it.
void RoomHub::seat(ConnectionId id, Client& client, Room& room) {
    RoomFrame arrived = frameOf(RoomFrameKind::ActorJoined);
    arrived.actor = client.actor;
    if (const SharedBytes bytes = encoded(arrived)) sendToOthers(room, id, bytes);
    room.members.push_back(id);
    client.room = &room;
    RoomFrame joined = frameOf(RoomFrameKind::Joined);
    joined.text = room.name;
    joined.master = room.master;
    joined.properties = room.properties;
    // In joining order and including the newcomer, who was added to the members above.
    for (ConnectionId member : room.members) joined.actors.push_back(clients_.at(member).actor);
    send(id, joined);
    for (const SharedBytes& call : room.buffered) sink_.send(id, call);
    publish(room);
}

// May destroy the room, so the client's pointer is cleared first and callers must not use the room
// afterwards.
void RoomHub::unseat(ConnectionId id, Client& client) {
    Room& room = *client.room;
    client.room = nullptr;
    std::erase(room.members, id);
    if (room.members.empty()) {
        const std::string name = room.name;  // the key outlives the room it names
        // Withdrawing needs the pool's name, so it comes before the room's hold on the pool is
        // released.
        if (room.offered > 0) directory_.withdraw(pools_.name(room.pool), name);
        pools_.release(room.pool);
        rooms_.erase(name);
        return;
    }
    // The leaver is already out of the list, so the front is the oldest one left: if members 5, 7
    // and 9 joined in that order and 5 was master, 7 takes over. ActorLeft then carries the new
    // master.
    if (room.master == client.actor) room.master = clients_.at(room.members.front()).actor;
    RoomFrame left = frameOf(RoomFrameKind::ActorLeft);
    left.actor = client.actor;
    left.master = room.master;
    if (const SharedBytes bytes = encoded(left)) sendToOthers(room, id, bytes);
    publish(room);
}

// Tells the directory how many seats random joining may hand out, when that changed.
void RoomHub::publish(Room& room) {
    // A visible room of four with one member offers 3 seats; a hidden one offers 0 and is
    // withdrawn.
    const std::int32_t open = room.visible ? std::max(0, room.freeSeats()) : 0;
    if (open == room.offered) return;
    if (open > 0)
        directory_.offer(pools_.name(room.pool), room.name, open);
    else
        directory_.withdraw(pools_.name(room.pool), room.name);
    room.offered = open;
}

void RoomHub::reject(ConnectionId id, const std::string& reason) {
    spdlog::info("kwrooms: closing client {}: {}", id, reason);
    RoomFrame error = frameOf(RoomFrameKind::Error);
    error.text = reason;
    // Queued ahead of the close, which lets earlier messages out, so the client learns the reason.
    send(id, error);
    sink_.close(id, reason);
    forget(id);
}

void RoomHub::forget(ConnectionId id) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return;
    // Must precede the erase, because unseat still works on this Client.
    if (found->second.room) unseat(id, found->second);
    pools_.release(found->second.pool);
    clients_.erase(found);
}

void RoomHub::send(ConnectionId id, const RoomFrame& frame) {
    // A frame the codec refuses is skipped without notice.
    if (const SharedBytes bytes = encoded(frame)) sink_.send(id, bytes);
}

// The sender need not be a member: seat calls this before adding the newcomer and unseat after
// removing the leaver.
void RoomHub::sendToOthers(const Room& room, ConnectionId sender, const SharedBytes& bytes) {
    for (ConnectionId member : room.members)
        if (member != sender) sink_.send(member, bytes);
}

}  // namespace kwrooms
