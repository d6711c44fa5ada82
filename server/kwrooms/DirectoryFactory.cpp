/*
 * Chooses the room directory from the options: a non-empty redis setting selects the shared one,
 * an empty one the directory in memory. The shared one is built only after the endpoint, the
 * node's address and the ticket key have passed their checks, and the first check that fails is
 * logged and ends in null.
 */
#include "kwrooms/DirectoryFactory.h"

#include <spdlog/spdlog.h>

#include "kwrooms/InMemoryDirectory.h"
#include "kwrooms/redis/RedisDirectory.h"

namespace kwrooms {

namespace {

std::unique_ptr<RoomDirectory> makeRedisDirectory(const DirectoryOptions& options, boost::asio::io_context& io) {
    const auto redis = RedisEndpoint::parse(options.redis);
    if (!redis) {
        spdlog::error("kwrooms: --redis wants HOST:PORT, not \"{}\"", options.redis);
        return nullptr;
    }
    // Other nodes send clients to this address: it must be one they can reach.
    if (!RedisEndpoint::parse(options.node) || options.node.find_first_of(" \t\r\n") != std::string::npos) {
        // An address containing a space, tab or line break ends here too, even when it parses as
        // an endpoint.
        spdlog::error(
            "kwrooms: sharing rooms through Redis needs this node's address as clients reach it "
            "(--node HOST:PORT)");
        return nullptr;
    }
    if (options.ticketKey.empty()) {
        spdlog::error(
            "kwrooms: sharing rooms through Redis needs a ticket key (--ticket-key-file or "
            "KWROOMS_TICKET_KEY)");
        return nullptr;
    }
    // Emptiness was tested before, so that a forgotten key and a short one get different messages.
    if (options.ticketKey.size() < TicketSigner::kMinKeyBytes) {
        spdlog::error("kwrooms: the ticket key is too short (at least {} bytes)", TicketSigner::kMinKeyBytes);
        return nullptr;
    }
    return std::make_unique<RedisDirectory>(io, options.node, *redis, options.ticketKey);
}

}  // namespace

std::unique_ptr<RoomDirectory> makeDirectory(const DirectoryOptions& options, boost::asio::io_context& io) {
    // Without Redis neither the node address nor the key is checked: the directory in memory
    // issues no tickets.
    if (!options.redis.empty()) return makeRedisDirectory(options, io);
    return std::make_unique<InMemoryDirectory>(options.node);
}

}  // namespace kwrooms
