/*
 * Fills a RoomFrame from one MessagePack message while the parser walks it. The parser calls the
 * handlers of Events: a key notes which field comes next, and the value after it goes into that
 * field or, inside a list, onto the frame's values. A handler that answers false ends the parse.
 * When the parse has succeeded, the set of fields seen must match a call or a state exactly;
 * otherwise the partly filled frame is dropped and the caller gets nullopt.
 */
#include "platform/rooms/RoomRelayedFrameReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/rooms/RoomFrameNames.h"

namespace engine {

namespace {

using json = nlohmann::json;

// One bit for each field, so the fields seen fit in one number and a repeated key shows as a bit
// already set.
enum Field : unsigned { K = 1, To = 2, From = 4, Obj = 8, Name = 16, Args = 32, Values = 64, NoField = 0 };

// The bits add up to 63 for a call and 77 for a state (1 + 4 + 8 + 64), which has no target or
// name.
constexpr unsigned kCallFields = K | To | From | Obj | Name | Args;
constexpr unsigned kStateFields = K | From | Obj | Values;

Field fieldNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, Field>, 7> kNames{
        {{"k", K}, {"to", To}, {"from", From}, {"obj", Obj}, {"name", Name}, {"args", Args}, {"values", Values}}};
    for (const auto& [known, field] : kNames)
        if (known == name) return field;
    return NoField;
}

// The events of one top-level map of scalars and one list of values; every handler answers false
// (stop) for what it does not take.
class Events {
public:
    explicit Events(RoomFrame& frame) : frame_(frame) {}

    // The map held exactly the fields of a call or of a state.
    bool whole() const {
        // Equality rather than a mask test, so an additional field fails as well as an absent one:
        // a state that also carries "to" gives 79, not 77.
        return depth_ == 0 && ((frame_.kind == RoomFrameKind::Call && seen_ == kCallFields) ||
                               (frame_.kind == RoomFrameKind::State && seen_ == kStateFields));
    }

    bool null() { return false; }
    bool boolean(bool v) { return inList_ && push(v); }
    bool number_integer(json::number_integer_t v) { return integer(v); }
    bool number_unsigned(json::number_unsigned_t v) {
        // Compared while still unsigned, because the largest 64-bit values would turn negative in
        // the cast.
        return v <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int32_t>::max()) &&
               integer(static_cast<json::number_integer_t>(v));
    }
    bool number_float(json::number_float_t v, const std::string&) {
        const auto f = static_cast<float>(v);
        // Tested after narrowing to float, so what is stored is finite.
        return inList_ && std::isfinite(f) && push(f);
    }
    bool string(std::string& v);
    bool binary(json::binary_t&) { return false; }
    // Tests the depth before raising it: the outer map sees 0 and passes, a map inside it sees 1
    // and stops the parse.
    bool start_object(std::size_t) { return depth_++ == 0; }
    bool key(std::string& name);
    bool end_object() {
        --depth_;
        return true;
    }
    bool start_array(std::size_t elements) {
        // The element count comes from the message itself, so it is checked before reserve() asks
        // for memory.
        if (depth_ != 1 || inList_ || (field_ != Args && field_ != Values) || elements > RoomFrameCodec::kMaxValues)
            return false;
        inList_ = true;
        frame_.values.reserve(elements);
        return true;
    }
    bool end_array() {
        inList_ = false;
        field_ = NoField;  // the list was the field's value
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Args and Values both append to the same list; a frame that holds both is refused by whole().
    template <class Value>
    bool push(Value&& v) {
        if (frame_.values.size() >= RoomFrameCodec::kMaxValues) return false;
        frame_.values.emplace_back(std::forward<Value>(v));
        return true;
    }
    bool integer(json::number_integer_t v) {
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        const auto i = static_cast<std::int32_t>(v);
        if (inList_) return push(i);
        if (field_ == From)
            frame_.actor = i;
        else if (field_ == Obj)
            frame_.object = i;
        else
            return false;
        // The value is taken, so another one needs a new key first.
        field_ = NoField;
        return true;
    }

    RoomFrame& frame_;
    unsigned seen_ = 0;
    Field field_ = NoField;  // the field whose value comes next
    int depth_ = 0;
    bool inList_ = false;
};

bool Events::key(std::string& name) {
    const Field field = fieldNamed(name);
    // The keys may come in any order, so a repeat is found by its bit: a second "from" meets 4 in
    // seen_ and stops the parse.
    if (depth_ != 1 || inList_ || field == NoField || (seen_ & field) != 0) return false;
    seen_ |= field;
    field_ = field;
    return true;
}

bool Events::string(std::string& v) {
    // Inside a list the string is a value with the text limit; outside it, what is allowed depends
    // on the field.
    if (inList_) return v.size() <= RoomFrameCodec::kMaxTextBytes && push(std::move(v));
    bool read = false;
    if (field_ == K) {
        const auto kind = room_frame_names::kindNamed(v);
        read = kind && (*kind == RoomFrameKind::Call || *kind == RoomFrameKind::State);
        if (read) frame_.kind = *kind;
    } else if (field_ == To) {
        const auto target = room_frame_names::targetNamed(v);
        read = target.has_value();
        if (read) frame_.target = *target;
    } else if (field_ == Name) {
        read = !v.empty() && v.size() <= RoomFrameCodec::kMaxNameBytes;
        if (read) frame_.text = std::move(v);
    }
    field_ = NoField;
    return read;
}

}  // namespace

std::optional<RoomFrame> RoomRelayedFrameReader::read(const std::uint8_t* data, std::size_t size) {
    RoomFrame frame;
    Events events(frame);
    // The final true asks for strict parsing, so bytes left over after the map fail too.
    if (!json::sax_parse(data, data + size, &events, json::input_format_t::msgpack, true) || !events.whole())
        return std::nullopt;
    return frame;
}

}  // namespace engine
