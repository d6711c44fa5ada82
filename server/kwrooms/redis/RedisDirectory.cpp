/*
 * Finds and offers rooms through Redis, with this node's own rooms as the fallback. The I/O thread
 * keeps `own_`, `held_`, `arrived_` and `used_`; blocking Redis work is posted to the worker, and
 * results are posted back. A nonce ties a seat's steps together: takeSeat() holds the seat under
 * it, ticketFor() puts it in the ticket, roomOfTicket() notes its arrival on the target node, and
 * that node's next offer() of the room passes it on to end the hold.
 */
#include "kwrooms/redis/RedisDirectory.h"

#include <spdlog/spdlog.h>
#include <boost/asio/post.hpp>

namespace kwrooms {

RedisDirectory::RedisDirectory(boost::asio::io_context& io, std::string node, RedisEndpoint redis,
                               std::string ticketKey, const RedisTimings& timings, Clock clock)
    : io_(io),
      node_(std::move(node)),
      timings_(timings),
      clock_(std::move(clock)),
      signer_(std::move(ticketKey)),
      timer_(io),
      shared_(node_, std::move(redis), timings, sayOn(io)),
      worker_([this] { shared_.leave(); }) {
    // The first beat runs at once and sets the timer for the next.
    beat();
}

void RedisDirectory::offer(const std::string& pool, const std::string& room, int freeSeats) {
    const int free = std::max(freeSeats, 0);
    own_.offer(pool, room, free);
    // The count now includes the clients that arrived: their holds end with it. A client that was
    // refused after all is not counted; its hold expires and the seat comes back.
    std::vector<std::string> arrivals;
    const auto [first, last] = arrived_.equal_range(room);
    for (auto arrival = first; arrival != last; ++arrival) arrivals.push_back(arrival->second.nonce);
    // Each nonce is handed over once; a client arriving later waits for the next offer.
    arrived_.erase(first, last);
    worker_.post(
        [this, pool, room, free, arrivals = std::move(arrivals)] { shared_.offer(pool, room, free, arrivals); });
}

// Zero seats removes the room from `own_`, and the nonces of its arrivals are still passed on.
void RedisDirectory::withdraw(const std::string& pool, const std::string& room) { offer(pool, room, 0); }

void RedisDirectory::takeSeat(const std::string& pool, Done done) {
    // On this path `done` runs before takeSeat() returns; through Redis it runs later, so callers
    // must cope with both.
    if (!shared_.up()) return takeOwnSeat(pool, done);
    // The hold outlasts the ticket. With a lifetime of 30 s and a margin of 5 s, for example, the
    // seat is held for 35 s.
    const std::int64_t holdUntil = nowMs() + (timings_.ticketLifetime + timings_.holdMargin).count();
    worker_.post([this, pool = std::string(pool), nonce = TicketSigner::newNonce(), holdUntil,
                  done = std::move(done)]() mutable {
        SeatSearch found = shared_.takeSeat(pool, nonce, holdUntil);
        boost::asio::post(io_, [this, alive = std::weak_ptr<int>(alive_), pool = std::move(pool),
                                nonce = std::move(nonce), found = std::move(found), done = std::move(done)] {
            // Checked on the I/O thread, before anything of a directory that may be gone is
            // touched.
            if (!alive.expired()) seatFound(pool, nonce, found, done);
        });
    });
}

void RedisDirectory::seatFound(const std::string& pool, const std::string& nonce, SeatSearch found, const Done& done) {
    // Redis failed meanwhile: this node's own rooms still serve.
    if (!found.answered) return takeOwnSeat(pool, done);
    // The search took the seat in the shared count; a room of this node needs the same in its own
    // count. For another node's room the nonce is kept until ticketFor() asks for it.
    if (found.room && found.room->node == node_)
        own_.seatTaken(found.room->room);
    else if (found.room)
        held_.emplace(std::pair{found.room->node, found.room->room},
                      Nonce{nonce, nowMs() + timings_.ticketLifetime.count()});
    done(std::move(found.room));
}

void RedisDirectory::takeOwnSeat(const std::string& pool, const Done& done) {
    std::optional<std::string> room = own_.takeOldest(pool);
    done(room ? std::optional<RoomAddress>(RoomAddress{node_, std::move(*room)}) : std::nullopt);
}

std::string RedisDirectory::ticketFor(const RoomAddress& address) {
    // The ticket carries the nonce its seat is held under, so that its arrival ends the hold.
    std::string nonce;
    if (const auto held = held_.find({address.node, address.room}); held != held_.end()) {
        nonce = held->second.nonce;
        // Taken out on use: a second ticket with the same nonce would be refused as used before.
        held_.erase(held);
    } else {
        // No hold is known for this address, perhaps because it lapsed, but a ticket still needs a
        // nonce of its own for the single-use check.
        nonce = TicketSigner::newNonce();
    }
    return signer_.sign({address.room, address.node, nowMs() + timings_.ticketLifetime.count(), nonce});
}

// The tests run in order and the first that fails names the refusal. The nonce is remembered last,
// so a ticket refused for another reason does not use it up.
std::optional<std::string> RedisDirectory::roomOfTicket(const std::string& text) {
    const std::optional<Ticket> ticket = signer_.open(text);
    const std::int64_t now = nowMs();
    const char* refusal = nullptr;
    if (!ticket)
        refusal = "not signed with the nodes' key";
    else if (ticket->expiresMs <= now)
        refusal = "expired";
    else if (ticket->expiresMs > now + (timings_.ticketLifetime + timings_.holdMargin).count())
        refusal = "valid for longer than any ticket is";
    else if (ticket->node != node_)
        refusal = "for another node";
    else if (!used_.remember(ticket->nonce, ticket->expiresMs))
        refusal = "used before";
    if (refusal) {
        spdlog::info("kwrooms: a ticket was refused: {}", refusal);
        return std::nullopt;
    }
    // Waits here for the next offer() of the room; beat() clears it if none comes before the
    // ticket's expiry.
    arrived_.emplace(ticket->room, Nonce{ticket->nonce, ticket->expiresMs});
    return ticket->room;
}

// Clears what has expired, then lets the worker do its Redis part. A true result asks for a
// resync, which goes back to the I/O thread because it reads `own_`.
void RedisDirectory::beat() {
    const std::int64_t now = nowMs();
    used_.forgetExpired(now);
    std::erase_if(held_, [now](const auto& entry) { return entry.second.untilMs < now; });
    std::erase_if(arrived_, [now](const auto& entry) { return entry.second.untilMs < now; });
    worker_.post([this, now] {
        if (shared_.beat(now))
            boost::asio::post(io_, [this, alive = std::weak_ptr<int>(alive_)] {
                if (!alive.expired()) resync();
            });
    });
    // Does not wait for the worker, so a slow Redis does not delay the next clean-up.
    scheduleBeat();
}

void RedisDirectory::scheduleBeat() {
    timer_.expires_after(timings_.heartbeat);
    timer_.async_wait([this, alive = std::weak_ptr<int>(alive_)](const boost::system::error_code& error) {
        // A cancelled wait reports an error, which ends the chain of beats.
        if (!error && !alive.expired()) beat();
    });
}

void RedisDirectory::resync() {
    // Taken here, in order with the offers, so that Redis gets exactly the rooms this node has.
    worker_.post([this, rooms = own_.oldestFirst()] { shared_.resync(rooms); });
}

// Lets the worker's code log through the I/O thread, since the process logger takes no lock. The
// line is passed as an argument, so braces in it are not read as a format.
SharedRooms::Say RedisDirectory::sayOn(boost::asio::io_context& io) {
    return [&io](spdlog::level::level_enum level, std::string line) {
        boost::asio::post(io, [level, line = std::move(line)] { spdlog::log(level, "{}", line); });
    };
}

// Tickets carry these times to other nodes, so the clock must count from an epoch they share.
std::int64_t RedisDirectory::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
}

}  // namespace kwrooms
