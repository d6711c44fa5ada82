#pragma once
// One command sent between the players of a local-network battle.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using LanArgument = std::variant<std::string, std::int32_t>;

struct LanMessage {
    std::string command;
    std::vector<LanArgument> arguments;

    bool operator==(const LanMessage&) const = default;
};

}  // namespace engine
