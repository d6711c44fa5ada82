#pragma once
// One frame between a game and the room service kwrooms (docs/rooms-protocol.md): a MessagePack
// map with its kind under "k" and the kind's own fields. Both sides use this codec; decoding
// trusts nothing, since a frame may come from anyone on the network.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class RoomFrameKind {
    Hello,             // client: {v: version, region, ticket (empty unless sent here by a redirect)}
    Welcome,           // server: {actor}
    JoinRandom,        // client: {}
    JoinRandomFailed,  // server: {}
    CreateRoom,        // client: {room, max, props, lobby}
    Joined,            // server: {room, actors, master, props}
    Leave,             // client: {}
    Left,              // server: {}
    ActorJoined,       // server: {actor}
    ActorLeft,         // server: {actor, master}
    SetVisible,        // client (master only): {visible}
    Call,              // client: {to, obj, name, args}; server: {from, obj, name, args}
    State,             // client: {obj, values}; server: {from, obj, values}
    LoadScene,         // client (master only): {scene}; server: {scene}
    Error,             // server: {reason}, then the connection closes
    Redirect           // server: {node: "host:port", ticket}: the room found is on that node; connect there
};

enum class RoomCallTarget { All, Others, OthersBuffered, Master };

using RoomValue = std::variant<std::string, std::int32_t, float, bool>;

struct RoomFrame {
    RoomFrameKind kind = RoomFrameKind::Hello;
    std::string text;         // v, room, name, scene, reason or node, as the kind has
    std::string region;       // hello
    std::string ticket;       // hello, redirect
    std::int32_t actor = 0;   // actor, from
    std::int32_t master = 0;  // master
    std::int32_t object = 0;  // obj
    std::int32_t max = 0;     // a room's seats
    bool visible = true;
    RoomCallTarget target = RoomCallTarget::All;
    std::vector<RoomValue> values;  // args or values
    std::vector<std::int32_t> actors;
    std::vector<std::pair<std::string, std::string>> properties;  // props, in order
    std::vector<std::string> lobby;                               // the properties listed in the lobby

    bool operator==(const RoomFrame&) const = default;
};

class RoomFrameCodec {
public:
    static constexpr std::size_t kMaxFrameBytes = 8192;
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::size_t kMaxTextBytes = 1024;
    static constexpr std::size_t kMaxValues = 16;
    static constexpr std::size_t kMaxProperties = 8;
    static constexpr std::size_t kMaxTicketBytes = 512;

    // nullopt when the frame breaks a limit, so nothing is sent that the other side would refuse.
    static std::optional<std::vector<std::uint8_t>> encode(const RoomFrame& frame);
    // nullopt, with the reason in `error`, for anything that is not a whole frame of its kind.
    static std::optional<RoomFrame> decode(const std::uint8_t* data, std::size_t size, std::string& error);
};

}  // namespace engine
