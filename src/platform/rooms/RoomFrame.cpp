/*
 * Turns a RoomFrame into MessagePack bytes: the limits are checked on the frame first, then a JSON
 * object is built, and last the serialised size is checked. The lists from fieldsOf() and
 * textFieldOf() decide which members reach the wire, so a member its kind does not list is left
 * out without an error. The counts of values, actors and properties are checked whatever the kind.
 */
#include "platform/rooms/RoomFrame.h"

#include "platform/rooms/RoomFrameNames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <span>
#include <string_view>

namespace engine {

namespace {

using json = nlohmann::json;

using room_frame_names::fieldsOf;
using room_frame_names::textFieldOf;

bool has(std::span<const std::string_view> fields, std::string_view name) {
    return std::find(fields.begin(), fields.end(), name) != fields.end();
}

// The JSON type follows the variant's alternative, so 2.0f stays a float and 2 an integer, and
// Reader::value can restore the same alternative.
json valueJson(const RoomValue& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

json propertiesJson(const RoomFrame& frame) {
    json props = json::object();
    for (const auto& [key, value] : frame.properties) props[key] = value;
    return props;
}

bool textFits(const std::string& text, std::size_t limit) { return text.size() <= limit; }

bool fitsLimits(const RoomFrame& frame) {
    const auto [field, limit] = textFieldOf(frame.kind);
    if (!field.empty() && (frame.text.empty() || !textFits(frame.text, limit))) return false;
    if (frame.values.size() > RoomFrameCodec::kMaxValues || frame.actors.size() > room_frame_names::kMaxActors)
        return false;
    if (frame.properties.size() > RoomFrameCodec::kMaxProperties) return false;
    const std::span<const std::string_view> fields = fieldsOf(frame.kind);
    if (has(fields, "region") && (frame.region.empty() || !textFits(frame.region, RoomFrameCodec::kMaxNameBytes)))
        return false;
    // An empty ticket passes for a hello but not for a redirect.
    if (has(fields, "ticket") && (!textFits(frame.ticket, RoomFrameCodec::kMaxTicketBytes) ||
                                  (frame.kind == RoomFrameKind::Redirect && frame.ticket.empty())))
        return false;
    for (const RoomValue& v : frame.values)
        if (const auto* s = std::get_if<std::string>(&v); s && !textFits(*s, RoomFrameCodec::kMaxTextBytes))
            return false;
    // A repeated key is refused because the JSON object holds one value per key, so an earlier
    // value would be lost.
    std::set<std::string> keys;
    for (const auto& [key, value] : frame.properties)
        if (key.empty() || !textFits(key, RoomFrameCodec::kMaxNameBytes) ||
            !textFits(value, RoomFrameCodec::kMaxNameBytes) || !keys.insert(key).second)
            return false;
    // With the keys map and mode, a lobby of mode passes and one of size fails; an empty lobby
    // passes.
    return std::all_of(frame.lobby.begin(), frame.lobby.end(), [&keys](const std::string& k) { return keys.count(k); });
}

// A field listed for a kind but without a branch here would be missing from the map, and
// Reader::fields would then refuse the frame by its count.
json toJson(const RoomFrame& frame) {
    json j = json::object();
    j["k"] = std::string(room_frame_names::kindName(frame.kind));
    const std::span<const std::string_view> fields = fieldsOf(frame.kind);
    if (const auto [field, limit] = textFieldOf(frame.kind); !field.empty()) j[std::string(field)] = frame.text;
    if (has(fields, "actor")) j["actor"] = frame.actor;
    // The wire names actor and from share one member, which works because no kind lists both.
    if (has(fields, "from")) j["from"] = frame.actor;
    if (has(fields, "master")) j["master"] = frame.master;
    if (has(fields, "obj")) j["obj"] = frame.object;
    if (has(fields, "max")) j["max"] = frame.max;
    if (has(fields, "visible")) j["visible"] = frame.visible;
    if (has(fields, "region")) j["region"] = frame.region;
    if (has(fields, "ticket")) j["ticket"] = frame.ticket;
    if (has(fields, "to")) j["to"] = std::string(room_frame_names::targetName(frame.target));
    if (has(fields, "props")) j["props"] = propertiesJson(frame);
    if (has(fields, "lobby")) j["lobby"] = frame.lobby;
    if (has(fields, "actors")) j["actors"] = frame.actors;
    for (const char* list : {"args", "values"}) {
        if (!has(fields, list)) continue;
        json values = json::array();
        for (const RoomValue& v : frame.values) values.push_back(valueJson(v));
        j[list] = values;
    }
    return j;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> RoomFrameCodec::encode(const RoomFrame& frame) {
    if (!fitsLimits(frame)) return std::nullopt;
    std::vector<std::uint8_t> bytes = json::to_msgpack(toJson(frame));
    // Parts within their limits can still be too much together: 16 texts of 1024 bytes make 16384
    // bytes against 8192.
    if (bytes.size() > kMaxFrameBytes) return std::nullopt;
    return bytes;
}

}  // namespace engine
