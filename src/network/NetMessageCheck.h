#pragma once
// The shape of the battle's six messages (each a command "Cmd…" and a client call "Rpc…"): the
// number, order and types of their fields and the form of each text, checked before a message
// touches the battle. What a message means for the battle as it stands is the battle manager's
// to check.
#include <optional>
#include <string>

#include "platform/net/LanSession.h"

namespace net_message {

// The six message names, without their "Cmd" / "Rpc" prefix, in registration order.
inline constexpr const char* kNames[] = {"SendPlayerInfo", "WhoBegins",   "SendUnitPlacement",
                                         "SendAttackCell", "SendRevenge", "AccepRevenge"};

// Why the fields of `name` (a prefixed command or client call) cannot be used; nullopt when they can.
std::optional<std::string> problem(const std::string& name, const engine::LanArguments& arguments);

// Readers for fields already checked.
const std::string& text(const engine::LanArguments& arguments, std::size_t index);
int number(const engine::LanArguments& arguments, std::size_t index);

}  // namespace net_message
