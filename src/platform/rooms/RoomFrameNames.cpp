/*
 * Maps frame kinds and call targets to their wire names and back, and tells which fields each kind
 * carries. The name tables are indexed by the enumerators' values, while the field lists are
 * chosen by a switch. Encoding and decoding both work from these lists, so a change here alters
 * what is written and what is accepted at once, and both ends of a link have to agree on it.
 */
#include "platform/rooms/RoomFrameNames.h"

#include <algorithm>
#include <array>

namespace engine::room_frame_names {

namespace {

// The order must match RoomFrameKind: a name's index is its enumerator's value, so "welcome" at
// index 1 stands for Welcome. A kind inserted in the enum needs its name at the same place.
constexpr std::array<std::string_view, 16> kKindNames{"hello",       "welcome",   "joinRandom", "joinRandomFailed",
                                                      "createRoom",  "joined",    "leave",      "left",
                                                      "actorJoined", "actorLeft", "setVisible", "call",
                                                      "state",       "loadScene", "error",      "redirect"};
// In the order of RoomCallTarget, for the same reason.
constexpr std::array<std::string_view, 4> kTargetNames{"all", "others", "othersBuffered", "master"};

// Finds a name by exact, case-sensitive comparison and casts its index to the enum; "others" at
// index 1 becomes RoomCallTarget::Others. An unknown name gives nullopt.
template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<Enum>(found - names.begin());
}

}  // namespace

// The index is not range-checked, so the kind must be one of the enumerators.
std::string_view kindName(RoomFrameKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }
std::optional<RoomFrameKind> kindNamed(std::string_view name) { return named<RoomFrameKind>(kKindNames, name); }
std::string_view targetName(RoomCallTarget target) { return kTargetNames[static_cast<std::size_t>(target)]; }
std::optional<RoomCallTarget> targetNamed(std::string_view name) { return named<RoomCallTarget>(kTargetNames, name); }

// Static lists: every frame coded looks its kind's fields up, so they cost no allocation.
std::span<const std::string_view> fieldsOf(RoomFrameKind kind) {
    static constexpr std::array<std::string_view, 3> kHello{"v", "region", "ticket"};
    static constexpr std::array<std::string_view, 2> kRedirect{"node", "ticket"};
    static constexpr std::array<std::string_view, 1> kActor{"actor"};
    static constexpr std::array<std::string_view, 4> kCreateRoom{"room", "max", "props", "lobby"};
    static constexpr std::array<std::string_view, 4> kJoined{"room", "actors", "master", "props"};
    static constexpr std::array<std::string_view, 2> kActorLeft{"actor", "master"};
    static constexpr std::array<std::string_view, 1> kSetVisible{"visible"};
    // A call lists both to and from, so with "k" its map has six entries in either direction.
    static constexpr std::array<std::string_view, 5> kCall{"to", "from", "obj", "name", "args"};
    static constexpr std::array<std::string_view, 3> kState{"from", "obj", "values"};
    static constexpr std::array<std::string_view, 1> kLoadScene{"scene"};
    static constexpr std::array<std::string_view, 1> kError{"reason"};
    switch (kind) {
    case RoomFrameKind::Hello: return kHello;
    case RoomFrameKind::Redirect: return kRedirect;
    case RoomFrameKind::Welcome:
    case RoomFrameKind::ActorJoined: return kActor;
    case RoomFrameKind::CreateRoom: return kCreateRoom;
    case RoomFrameKind::Joined: return kJoined;
    case RoomFrameKind::ActorLeft: return kActorLeft;
    case RoomFrameKind::SetVisible: return kSetVisible;
    case RoomFrameKind::Call: return kCall;
    case RoomFrameKind::State: return kState;
    case RoomFrameKind::LoadScene: return kLoadScene;
    case RoomFrameKind::Error: return kError;
    // JoinRandom, JoinRandomFailed, Leave and Left carry nothing but "k".
    default: return {};
    }
}

// The name returned must also stand in the kind's fieldsOf() list, since the decoder checks
// presence through that list before it reads the text. A reason may have 1024 bytes, the other
// texts 64.
std::pair<std::string_view, std::size_t> textFieldOf(RoomFrameKind kind) {
    switch (kind) {
    case RoomFrameKind::Hello: return {"v", RoomFrameCodec::kMaxNameBytes};
    case RoomFrameKind::CreateRoom:
    case RoomFrameKind::Joined: return {"room", RoomFrameCodec::kMaxNameBytes};
    case RoomFrameKind::Call: return {"name", RoomFrameCodec::kMaxNameBytes};
    case RoomFrameKind::LoadScene: return {"scene", RoomFrameCodec::kMaxNameBytes};
    case RoomFrameKind::Error: return {"reason", RoomFrameCodec::kMaxTextBytes};
    case RoomFrameKind::Redirect: return {"node", RoomFrameCodec::kMaxNameBytes};
    default: return {"", 0};
    }
}

}  // namespace engine::room_frame_names
