#pragma once
// Where random joining finds open rooms. A node alone keeps them in memory; nodes that share
// Redis keep them there, so that a seat is taken atomically whichever node the client is on.
// Every operation runs on the node's I/O thread; `done` runs there too, later or at once.
#include <functional>
#include <optional>
#include <string>

namespace kwrooms {

// A room and the node that holds it ("host:port", as clients reach it).
struct RoomAddress {
    std::string node;
    std::string room;
    bool operator==(const RoomAddress&) const = default;
};

class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;

    // This node's address as the directory gives it out.
    virtual const std::string& node() const = 0;
    // A room of this node in `pool` (region and version) can be found, with so many free seats.
    virtual void offer(const std::string& pool, const std::string& room, int freeSeats) = 0;
    // The room can no longer be found (full, hidden or closed).
    virtual void withdraw(const std::string& pool, const std::string& room) = 0;
    // Takes one seat of an open room of the pool: no two callers ever get the same seat.
    virtual void takeSeat(const std::string& pool, std::function<void(std::optional<RoomAddress>)> done) = 0;
    // A short-lived signed ticket that lets its holder sit in `address.room` on `address.node`.
    virtual std::string ticketFor(const RoomAddress& address) = 0;
    // The room of a genuine, fresh ticket issued for this node; nullopt for any other.
    virtual std::optional<std::string> roomOfTicket(const std::string& ticket) = 0;
};

}  // namespace kwrooms
