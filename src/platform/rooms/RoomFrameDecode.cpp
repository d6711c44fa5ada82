// Reading a frame that came over the network: every field checked for kind, type and limit.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "platform/rooms/RoomFrame.h"
#include "platform/rooms/RoomFrameNames.h"
#include "platform/rooms/RoomRelayedFrameReader.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A 32-bit integer of the wire, signed or not; nullopt past that range.
std::optional<std::int32_t> int32Of(const json& v) {
    // Unsigned numbers are compared as unsigned first: read as a signed 64-bit value,
    // 18446744073709551615 would wrap to -1 and pass as in range. Here 2147483647 is the largest
    // accepted and 2147483648 gives nullopt.
    if (v.is_number_unsigned()) {
        const auto wide = v.get<std::uint64_t>();
        if (wide > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(wide);
    }
    const auto wide = v.get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(wide);
}

// Fills a RoomFrame from one parsed map. The first check that fails leaves its reason in `error`
// and stops the read, and decode() then drops the half-filled frame. j.at() throws on an absent
// key, so fields() has to confirm that the names are present before the other methods read them.
// It holds references only, so the map and the error text must outlive it.
struct Reader {
    const json& j;
    std::string& error;

    // Returns false so that a check can set the reason and leave in one statement.
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
    bool integer(const char* name, std::int32_t& out) {
        const json& v = j.at(name);
        // is_number_integer() holds for signed and unsigned numbers but not for floats, so 3.0 is
        // refused although it is whole.
        const auto read = v.is_number_integer() ? int32Of(v) : std::nullopt;
        if (!read) return fail(std::string(name) + " is not a 32-bit integer");
        out = *read;
        return true;
    }
    bool text(const char* name, std::size_t limit, std::string& out) {
        const json& v = j.at(name);
        if (!v.is_string()) return fail(std::string(name) + " is not a text");
        out = v.get<std::string>();
        // The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 counts
        // twice.
        if (out.empty() || out.size() > limit) return fail(std::string(name) + " is empty or too long");
        return true;
    }
    bool value(const json& v, RoomValue& out) {
        if (v.is_string()) {
            auto s = v.get<std::string>();
            // Unlike text(), this accepts an empty string, since a call's argument may be one.
            if (s.size() > RoomFrameCodec::kMaxTextBytes) return fail("a value is too long");
            out = std::move(s);
        } else if (v.is_boolean()) {
            out = v.get<bool>();
        } else if (v.is_number_integer()) {
            const auto read = int32Of(v);
            if (!read) return fail("a value is out of range");
            out = *read;
        } else if (v.is_number_float()) {
            // The check follows the narrowing to float, so it catches NaN and infinity as well as
            // a double beyond float's range, such as 1e39, which narrows to infinity.
            const auto f = static_cast<float>(v.get<double>());
            if (!std::isfinite(f)) return fail("a value is not a finite number");
            out = f;
        } else {
            return fail("a value is of no known type");
        }
        return true;
    }
    bool values(const char* name, std::vector<RoomValue>& out) {
        const json& list = j.at(name);
        // The size is checked before any element is read; an empty list is accepted.
        if (!list.is_array() || list.size() > RoomFrameCodec::kMaxValues)
            return fail(std::string(name) + " is no list of values");
        for (const json& v : list) {
            RoomValue read;
            if (!value(v, read)) return false;
            out.push_back(std::move(read));
        }
        return true;
    }
    bool properties(RoomFrame& frame) {
        const json& props = j.at("props");
        if (!props.is_object() || props.size() > RoomFrameCodec::kMaxProperties) return fail("props is no small map");
        for (const auto& [key, v] : props.items()) {
            // A key must not be empty, but its value may be. The type test stands before
            // get<std::string>(), which throws on anything but a string.
            if (key.empty() || key.size() > RoomFrameCodec::kMaxNameBytes || !v.is_string() ||
                v.get<std::string>().size() > RoomFrameCodec::kMaxNameBytes)
                return fail("a property is malformed");
            frame.properties.emplace_back(key, v.get<std::string>());
        }
        return true;
    }
    bool actors(std::vector<std::int32_t>& out) {
        const json& list = j.at("actors");
        if (!list.is_array() || list.size() > room_frame_names::kMaxActors) return fail("actors is no short list");
        for (const json& v : list) {
            const auto read = v.is_number_integer() ? int32Of(v) : std::nullopt;
            if (!read) return fail("an actor is not a 32-bit integer");
            out.push_back(*read);
        }
        return true;
    }
    bool lobby(RoomFrame& frame) {
        const json& list = j.at("lobby");
        if (!list.is_array() || list.size() > RoomFrameCodec::kMaxProperties) return fail("lobby is no short list");
        for (const json& v : list) {
            // Looks for the name among the properties already read into the frame, so properties()
            // has to run first. With no properties, only an empty lobby list passes.
            const bool known =
                v.is_string() && std::any_of(frame.properties.begin(), frame.properties.end(),
                                             [&v](const auto& p) { return p.first == v.get<std::string>(); });
            if (!known) return fail("lobby names no property of the room");
            frame.lobby.push_back(v.get<std::string>());
        }
        return true;
    }
    bool target(RoomCallTarget& out) {
        const json& v = j.at("to");
        // A value that is no string counts as an unknown name, which avoids the exception get()
        // would throw.
        const auto named = v.is_string() ? room_frame_names::targetNamed(v.get<std::string>()) : std::nullopt;
        if (!named) return fail("to names no target");
        out = *named;
        return true;
    }
    bool visible(bool& out) {
        if (!j.at("visible").is_boolean()) return fail("visible is not true or false");
        out = j.at("visible").get<bool>();
        return true;
    }

    // A hello's ticket is empty unless a redirect sent the client; a redirect's never is.
    bool ticket(RoomFrame& frame) {
        const json& v = j.at("ticket");
        if (!v.is_string()) return fail("ticket is not a text");
        frame.ticket = v.get<std::string>();
        const bool needed = frame.kind == RoomFrameKind::Redirect;
        if (frame.ticket.size() > RoomFrameCodec::kMaxTicketBytes || (needed && frame.ticket.empty()))
            return fail("ticket is empty or too long");
        return true;
    }

    // Every field of the frame's kind, and no other.
    bool fields(RoomFrame& frame) {
        const std::span<const std::string_view> wanted = room_frame_names::fieldsOf(frame.kind);
        // The extra one is "k". With the count equal and each wanted name present, there is no
        // room for an unknown field: a welcome has exactly two entries, actor and k, and a leave
        // has k alone.
        if (j.size() != wanted.size() + 1) return fail("fields that are not the kind's");
        for (std::string_view name : wanted)
            if (!j.contains(std::string(name))) return fail("no " + std::string(name));
        // The text field is read apart from the others because its limit depends on the kind. The
        // temporary string lives until text() returns, so the pointer stays valid during the call.
        if (const auto [field, limit] = room_frame_names::textFieldOf(frame.kind); !field.empty())
            if (!text(std::string(field).c_str(), limit, frame.text)) return false;
        for (std::string_view name : wanted)
            if (!field(std::string(name), frame)) return false;
        return true;
    }
    // Reads one field by its wire name into the member it belongs to. Names that several kinds
    // use, such as master or props, have the same form in each of them.
    bool field(const std::string& name, RoomFrame& frame) {
        if (name == "actor" || name == "from") return integer(name.c_str(), frame.actor);
        if (name == "master") return integer("master", frame.master);
        if (name == "obj") return integer("obj", frame.object);
        // The range is tested only after the integer was read, so a wrong type and a wrong number
        // give different reasons.
        if (name == "max")
            return integer("max", frame.max) && (frame.max >= 1 && frame.max <= 8 ? true : fail("max is not 1 to 8"));
        if (name == "visible") return visible(frame.visible);
        if (name == "region") return text("region", RoomFrameCodec::kMaxNameBytes, frame.region);
        if (name == "ticket") return ticket(frame);
        if (name == "to") return target(frame.target);
        if (name == "props") return properties(frame);
        if (name == "lobby") return true;  // read once the properties are known
        if (name == "actors") return actors(frame.actors);
        if (name == "args" || name == "values") return values(name.c_str(), frame.values);
        // A name added to fieldsOf() without a branch above would also end here and be accepted
        // unread, so both have to change together.
        return true;  // the text field, read already
    }
};

}  // namespace

std::optional<RoomFrame> RoomFrameCodec::decode(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Tested before any parsing, so an oversized frame costs no more than this comparison.
    if (size == 0 || size > kMaxFrameBytes) {
        error = "a frame of " + std::to_string(size) + " bytes";
        return std::nullopt;
    }
    // A frame this reader returns is final and skips the map checks below; an empty result goes on
    // to them.
    if (auto relayed = RoomRelayedFrameReader::read(data, size)) return relayed;
    // The two flags make the parser strict, so bytes left over after the map are an error, and
    // keep it from throwing: a failure comes back as a discarded value, tested next.
    const json j = json::from_msgpack(data, data + size, true, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a MessagePack map";
        return std::nullopt;
    }
    // The key is looked for before it is indexed, because operator[] on a const json must not be
    // given an absent key.
    const auto kind =
        room_frame_names::kindNamed(j.contains("k") && j["k"].is_string() ? j["k"].get<std::string>() : "");
    if (!kind) {
        error = "no known kind";
        return std::nullopt;
    }
    // Members that the kind does not carry keep their defaults.
    RoomFrame frame;
    frame.kind = *kind;
    Reader reader{j, error};
    if (!reader.fields(frame)) return std::nullopt;
    // The lobby is the one field checked against another, so it waits until fields() has filled
    // the properties.
    if (frame.kind == RoomFrameKind::CreateRoom && !reader.lobby(frame)) return std::nullopt;
    return frame;
}

}  // namespace engine
