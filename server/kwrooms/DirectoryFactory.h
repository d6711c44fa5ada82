#pragma once
// The directory a node runs with, from its command line.
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>

#include "kwrooms/RoomDirectory.h"

namespace kwrooms {

struct DirectoryOptions {
    std::string node;       // this node's address as clients reach it, "host:port"
    std::string redis;      // "host:port" of the shared Redis; empty: alone, in memory
    std::string ticketKey;  // the key tickets are signed with (from a setting, never built in)
};

// Null, with the reason logged, when the options cannot work (Redis without a ticket key).
std::unique_ptr<RoomDirectory> makeDirectory(const DirectoryOptions& options, boost::asio::io_context& io);

}  // namespace kwrooms
