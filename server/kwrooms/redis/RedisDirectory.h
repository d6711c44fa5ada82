#pragma once
// The directory of a node among several sharing Redis: open rooms of every node are found
// through Redis, a seat on another node comes with a signed ticket, and while Redis is down the
// node matches its own rooms alone. Redis is reached from a worker thread; results come back to
// the node's I/O thread. When destroyed, it takes this node's rooms and registration out of Redis.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "kwrooms/RoomDirectory.h"
#include "kwrooms/redis/OwnRooms.h"
#include "kwrooms/redis/RedisEndpoint.h"
#include "kwrooms/redis/RedisTimings.h"
#include "kwrooms/redis/SharedRooms.h"
#include "kwrooms/redis/TicketSigner.h"
#include "kwrooms/redis/UsedNonces.h"
#include "kwrooms/redis/WorkerThread.h"

namespace kwrooms {

class RedisDirectory : public RoomDirectory {
public:
    // Tickets carry wall-clock times, because they pass between machines.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    RedisDirectory(boost::asio::io_context& io, std::string node, RedisEndpoint redis, std::string ticketKey,
                   const RedisTimings& timings = {}, Clock clock = &std::chrono::system_clock::now);
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    const std::string& node() const override { return node_; }
    void offer(const std::string& pool, const std::string& room, int freeSeats) override;
    void withdraw(const std::string& pool, const std::string& room) override;
    void takeSeat(const std::string& pool, std::function<void(std::optional<RoomAddress>)> done) override;
    std::string ticketFor(const RoomAddress& address) override;
    std::optional<std::string> roomOfTicket(const std::string& ticket) override;
    // Seats are found through Redis (false: Redis is down, the node matches its own rooms).
    bool sharing() const { return shared_.up(); }

private:
    // A ticket's nonce: of a seat held on another node, waiting for the redirect's ticket; or of a
    // client that arrived here, whose hold ends with the room's next offer.
    struct Nonce {
        std::string nonce;
        std::int64_t untilMs = 0;
    };
    using Done = std::function<void(std::optional<RoomAddress>)>;

    void takeOwnSeat(const std::string& pool, const Done& done);
    void seatFound(const std::string& pool, const std::string& nonce, SeatSearch found, const Done& done);
    void beat();
    void scheduleBeat();
    void resync();
    std::int64_t nowMs() const;
    static SharedRooms::Say sayOn(boost::asio::io_context& io);

    boost::asio::io_context& io_;
    std::string node_;
    RedisTimings timings_;
    Clock clock_;
    TicketSigner signer_;
    UsedNonces used_;
    OwnRooms own_;
    std::multimap<std::pair<std::string, std::string>, Nonce> held_;  // by node, room
    std::multimap<std::string, Nonce> arrived_;                       // by room
    boost::asio::steady_timer timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with this; posted handlers check it
    SharedRooms shared_;
    WorkerThread worker_;  // last: stopped (leaving Redis) first, while all its jobs use still exists
};

}  // namespace kwrooms
