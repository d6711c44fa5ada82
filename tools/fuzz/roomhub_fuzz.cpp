// The room hub takes frames from anyone: any sequence of bytes from a few connections, opening and
// closing in any order, must leave it without fault, never writing to a connection it closed and
// never seating more devices in a room than it has seats.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "kwrooms/InMemoryDirectory.h"
#include "kwrooms/RoomHub.h"
#include "platform/rooms/RoomFrame.h"

namespace {

class CheckingSink : public kwrooms::HubSink {
public:
    std::set<kwrooms::ConnectionId> closed;
    void send(kwrooms::ConnectionId id, const kwrooms::SharedBytes& bytes) override {
        if (closed.count(id)) std::abort();
        std::string error;
        const auto frame = engine::RoomFrameCodec::decode(bytes->data(), bytes->size(), error);
        if (!frame) std::abort();  // the hub only sends what the game can read
        if (frame->kind == engine::RoomFrameKind::Joined && frame->actors.size() > 8) std::abort();
    }
    void close(kwrooms::ConnectionId id, const std::string&) override { closed.insert(id); }
};

std::vector<std::uint8_t> encoded(const engine::RoomFrame& frame) { return *engine::RoomFrameCodec::encode(frame); }

// Connections 1 to 3 start welcomed, 1 in a room, so that short inputs reach the room rules.
void prepare(kwrooms::RoomHub& hub) {
    engine::RoomFrame hello;
    hello.kind = engine::RoomFrameKind::Hello;
    hello.text = "1.0a";
    hello.region = "eu";
    const auto helloBytes = encoded(hello);
    for (kwrooms::ConnectionId id = 1; id <= 3; ++id) {
        hub.onOpen(id);
        hub.onFrame(id, helloBytes.data(), helloBytes.size());
    }
    engine::RoomFrame create;
    create.kind = engine::RoomFrameKind::CreateRoom;
    create.text = "room";
    create.max = 2;
    const auto createBytes = encoded(create);
    hub.onFrame(1, createBytes.data(), createBytes.size());
}

}  // namespace

// Input: records of [connection and action byte][length byte][that many bytes of frame].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spdlog::set_level(spdlog::level::off);
    kwrooms::InMemoryDirectory directory("127.0.0.1:1");
    CheckingSink sink;
    double clock = 0.0;
    kwrooms::RoomHub hub(directory, sink, kwrooms::HubOptions{120.0, 240.0, 4, [&clock] { return clock; }});
    prepare(hub);
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t action = data[at];
        const std::size_t length = data[at + 1];
        at += 2;
        const kwrooms::ConnectionId id = 1 + action % 4;
        clock += 0.001 * (action >> 4);
        if (action & 0x08U) {
            hub.onClose(id);
            sink.closed.erase(id);
            hub.onOpen(id);
            continue;
        }
        const std::size_t take = std::min(length, size - at);
        if (!sink.closed.count(id)) hub.onFrame(id, data + at, take);
        at += take;
    }
    return 0;
}
