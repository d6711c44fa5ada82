/*
 * Checks a network message against a table of expected fields before its values are used.
 * problem() strips the prefix, finds the shape by name, compares the number of fields and then
 * tests each one for type and form, stopping at the first mismatch. text() and number() read the
 * values afterwards and rely on that check having passed.
 */
#include "network/NetMessageCheck.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace net_message {

namespace {

// What a text field may hold.
enum class Field {
    MatchId,   // Base64 without "=" and "+": letters, digits and "/", 1 to 24 characters
    Nickname,  // any UTF-8 text without control characters, at most 64 bytes
    TurnName,  // a word, at most 16 characters
    List,      // a "|"-joined list of names, at most 256 characters
    Cell,      // a cell name, at most 8 characters
    Int        // a 32-bit integer
};

struct Shape {
    std::vector<Field> fields;
};

// Commands and client calls share one entry, since the key has no prefix. The keys are views of
// string literals, which outlive the table.
const std::unordered_map<std::string_view, Shape>& shapes() {
    static const std::unordered_map<std::string_view, Shape> table{
        {"SendPlayerInfo", {{Field::MatchId, Field::Nickname, Field::Int}}},
        {"WhoBegins", {{Field::TurnName}}},
        {"SendUnitPlacement", {{Field::MatchId, Field::List, Field::List, Field::List}}},
        {"SendAttackCell", {{Field::Cell, Field::Int, Field::Int, Field::Int, Field::Int}}},
        {"SendRevenge", {{}}},
        {"AccepRevenge", {{}}},
    };
    return table;
}

bool all(const std::string& s, bool (*ok)(unsigned char)) {
    // The cast matters: the character tests are undefined for negative values, which a plain char
    // may hold for bytes above 0x7f.
    return std::all_of(s.begin(), s.end(), [ok](char c) { return ok(static_cast<unsigned char>(c)); });
}

bool textFits(Field field, const std::string& s) {
    switch (field) {
    case Field::MatchId:
        return !s.empty() && s.size() <= 24 && all(s, [](unsigned char c) { return std::isalnum(c) != 0 || c == '/'; });
    // Bytes from 0x80 up pass, so accented letters are accepted, but each takes two or more of the
    // 64 bytes. An empty nickname passes too.
    case Field::Nickname: return s.size() <= 64 && all(s, [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
    case Field::TurnName:
        return !s.empty() && s.size() <= 16 && all(s, [](unsigned char c) { return std::isalpha(c) != 0; });
    case Field::List:
        // Unlike the match id and the cell, a list may be empty.
        return s.size() <= 256 && all(s, [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '|'; });
    case Field::Cell:
        return !s.empty() && s.size() <= 8 && all(s, [](unsigned char c) { return std::isalnum(c) != 0; });
    // fieldProblem() handles numbers before it gets here; the case completes the switch.
    case Field::Int: return false;
    }
    return false;
}

std::optional<std::string> fieldProblem(Field field, const engine::LanArgument& argument, std::size_t index) {
    const bool isText = std::holds_alternative<std::string>(argument);
    if (field == Field::Int)
        return isText ? std::optional<std::string>("field " + std::to_string(index) + " is a text, not a number")
                      : std::nullopt;
    if (!isText) return "field " + std::to_string(index) + " is a number, not a text";
    if (!textFits(field, std::get<std::string>(argument)))
        return "field " + std::to_string(index) + " has no valid form";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> problem(const std::string& name, const engine::LanArguments& arguments) {
    const std::string_view view(name);
    // The length test comes first so that a bare "Cmd" is refused. "CmdWhoBegins" leaves
    // "WhoBegins" as the key.
    if (view.size() <= 3 || (view.substr(0, 3) != "Cmd" && view.substr(0, 3) != "Rpc")) return "unknown message";
    const auto found = shapes().find(view.substr(3));
    if (found == shapes().end()) return "unknown message";
    const std::vector<Field>& fields = found->second.fields;
    // Must precede the loop, which indexes the arguments by the table's field count.
    if (arguments.size() != fields.size())
        return std::to_string(arguments.size()) + " fields where " + std::to_string(fields.size()) + " belong";
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (auto p = fieldProblem(fields[i], arguments[i], i)) return p;
    return std::nullopt;
}

const std::string& text(const engine::LanArguments& arguments, std::size_t index) {
    // On unchecked arguments this throws, either for an index out of range or for a field that is
    // not a text.
    return std::get<std::string>(arguments.at(index));
}

int number(const engine::LanArguments& arguments, std::size_t index) {
    return static_cast<int>(std::get<std::int32_t>(arguments.at(index)));
}

}  // namespace net_message
