#include "platform/rooms/RoomFrameNames.h"

#include <algorithm>
#include <array>

namespace engine::room_frame_names {

namespace {

constexpr std::array<std::string_view, 16> kKindNames{"hello",       "welcome",   "joinRandom", "joinRandomFailed",
                                                      "createRoom",  "joined",    "leave",      "left",
                                                      "actorJoined", "actorLeft", "setVisible", "call",
                                                      "state",       "loadScene", "error",      "redirect"};
constexpr std::array<std::string_view, 4> kTargetNames{"all", "others", "othersBuffered", "master"};

template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<Enum>(found - names.begin());
}

}  // namespace

std::string_view kindName(RoomFrameKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }
std::optional<RoomFrameKind> kindNamed(std::string_view name) { return named<RoomFrameKind>(kKindNames, name); }
std::string_view targetName(RoomCallTarget target) { return kTargetNames[static_cast<std::size_t>(target)]; }
std::optional<RoomCallTarget> targetNamed(std::string_view name) { return named<RoomCallTarget>(kTargetNames, name); }

std::vector<std::string_view> fieldsOf(RoomFrameKind kind) {
    switch (kind) {
    case RoomFrameKind::Hello: return {"v", "region", "ticket"};
    case RoomFrameKind::Redirect: return {"node", "ticket"};
    case RoomFrameKind::Welcome:
    case RoomFrameKind::ActorJoined: return {"actor"};
    case RoomFrameKind::CreateRoom: return {"room", "max", "props", "lobby"};
    case RoomFrameKind::Joined: return {"room", "actors", "master", "props"};
    case RoomFrameKind::ActorLeft: return {"actor", "master"};
    case RoomFrameKind::SetVisible: return {"visible"};
    case RoomFrameKind::Call: return {"to", "from", "obj", "name", "args"};
    case RoomFrameKind::State: return {"from", "obj", "values"};
    case RoomFrameKind::LoadScene: return {"scene"};
    case RoomFrameKind::Error: return {"reason"};
    default: return {};
    }
}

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
