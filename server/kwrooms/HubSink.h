#pragma once
// How the room hub reaches its connections: the network layer implements it, the tests and the
// fuzz target record what it is told.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kwrooms {

using ConnectionId = std::uint64_t;
// One encoded frame, shared by every connection it is sent to.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class HubSink {
public:
    virtual ~HubSink() = default;
    // Queues `bytes` as one binary message to the connection.
    virtual void send(ConnectionId id, const SharedBytes& bytes) = 0;
    // Closes the connection once what was queued before has gone out.
    virtual void close(ConnectionId id, const std::string& reason) = 0;
};

}  // namespace kwrooms
