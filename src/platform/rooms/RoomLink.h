#pragma once
// One WebSocket connection to a kwrooms node: resolve, connect and handshake within a time-out,
// then binary messages of one RoomFrame each, written in the order sent. It owns its own I/O
// context, which poll() services without ever waiting, so the frame that polls never blocks.
// Boost stays inside RoomLink.cpp.
#include <memory>
#include <string>
#include <vector>

#include "platform/rooms/RoomFrame.h"

namespace engine {

struct RoomEndpoint;

struct RoomLinkEvent {
    enum class Kind { Received, Closed };
    Kind kind = Kind::Received;
    RoomFrame frame;       // Received
    bool wasOpen = false;  // Closed: the WebSocket had opened before it ended
    std::string reason;    // Closed: why, for the log
};

class RoomLink {
public:
    // Starts connecting at once; the attempt fails (a Closed event) when it is not settled within
    // `timeoutSeconds` of real time.
    RoomLink(const RoomEndpoint& endpoint, double timeoutSeconds);
    ~RoomLink();
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;

    // Queues a frame; it goes out once the WebSocket is open. False when it breaks a frame limit.
    bool send(const RoomFrame& frame);
    // The service answered: the connect time-out no longer applies.
    void settle();
    // Sends what is queued, then closes the WebSocket; no events follow.
    void close();
    // True once the link has ended (closed, failed, or close() completed).
    bool finished() const;

    // Runs the I/O that is ready and returns what happened since the last poll.
    std::vector<RoomLinkEvent> poll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
