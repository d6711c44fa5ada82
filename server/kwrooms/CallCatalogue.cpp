/*
 * Answers two questions about a named call: find looks up its row in a fixed table, and fits
 * compares the arguments it came with to the letters in that row. The table is a constant with
 * static storage, so a pointer from find stays valid for the whole run.
 */
#include "kwrooms/CallCatalogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace kwrooms {

namespace {

// The size must equal the number of rows: a spare row would have an empty name, and find would
// return it for an empty call name.
constexpr std::array<CallRule, 17> kCalls{{
    {"AcceptBattleAll", "i", true},
    {"AcceptMaster", "", false},
    {"AcceptAll", "", true},
    {"RefusMaster", "", false},
    {"RefusMasterAll", "", true},
    {"TimeOutMaster", "", true},
    {"TimeOutMasterAll", "", true},
    {"LoadSceneAll", "", true},
    {"sendProgress", "f", true},
    {"RpcSendPlayerInfo", "ssi", false},
    {"RpcWhoBegins", "s", true},
    {"RpcSendUnitPlacement", "ssss", false},
    {"RpcSendAttackCell", "siiii", false},
    {"RpcSendRevenge", "", false},
    {"RpcAccepRevenge", "", false},
    {"RpcChkPlayerStatus", "", false},
    {"RpcHasLeftRoom", "", false},
}};

// A letter other than s, i or f matches no value, so a rule holding one would refuse every call.
bool isType(char letter, const engine::RoomValue& value) {
    switch (letter) {
    case 's': return std::holds_alternative<std::string>(value);
    case 'i': return std::holds_alternative<std::int32_t>(value);
    case 'f': return std::holds_alternative<float>(value);
    default: return false;
    }
}

}  // namespace

const CallRule* CallCatalogue::find(std::string_view name) {
    const auto found = std::find_if(kCalls.begin(), kCalls.end(), [name](const CallRule& r) { return r.name == name; });
    return found == kCalls.end() ? nullptr : &*found;
}

bool CallCatalogue::fits(const CallRule& rule, const std::vector<engine::RoomValue>& args) {
    if (args.size() != rule.args.size()) return false;
    // The count was compared first, which keeps rule.args[i] in range. For "ssi" the values must
    // be text, text, integer, in that order.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!isType(rule.args[i], args[i])) return false;
    return true;
}

}  // namespace kwrooms
