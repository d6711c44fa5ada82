/*
 * Turns a frame into bytes that several connections can share. Calls and states are checked
 * against the codec's limits, appended key by key to one buffer and then measured as a whole,
 * while other kinds are handed to the codec. The helpers only append, each choosing its
 * MessagePack tag from the size or range of what it writes.
 */
#include "kwrooms/RelayFrameWriter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rooms/RoomFrameNames.h"

namespace kwrooms {

namespace {

using engine::RoomFrame;
using engine::RoomFrameCodec;
using engine::RoomFrameKind;
using engine::RoomValue;

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first: 300 in two bytes gives 01 2c. The cast keeps the low eight bits of
// each shift, so a negative number's bit pattern is cut to its last bytes.
void bigEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void tagged(Bytes& out, std::uint8_t tag, std::uint32_t value, int bytes) {
    out.push_back(tag);
    bigEndian(out, value, bytes);
}

// Up to 31 bytes the length sits in the tag itself: "args" starts with a4. Longer texts carry it
// in one, two or four bytes after the tag.
void text(Bytes& out, std::string_view s) {
    const auto size = static_cast<std::uint32_t>(s.size());
    if (size < 32)
        out.push_back(static_cast<std::uint8_t>(0xa0 | size));
    else if (size <= 0xff)
        tagged(out, 0xd9, size, 1);
    else if (size <= 0xffff)
        tagged(out, 0xda, size, 2);
    else
        tagged(out, 0xdb, size, 4);
    out.insert(out.end(), s.begin(), s.end());
}

// The shortest form, as any MessagePack writer picks it.
void integer(Bytes& out, std::int32_t value) {
    // 100 is the single byte 64, 200 becomes cc c8 and 300 becomes cd 01 2c.
    if (value >= 0) {
        const auto u = static_cast<std::uint32_t>(value);
        if (u < 0x80) return out.push_back(static_cast<std::uint8_t>(u));
        if (u <= 0xff) return tagged(out, 0xcc, u, 1);
        if (u <= 0xffff) return tagged(out, 0xcd, u, 2);
        return tagged(out, 0xce, u, 4);
    }
    // Two's complement makes the low bytes correct at each width: -1 is the single byte ff, -100
    // becomes d0 9c and -1000 becomes d1 fc 18.
    const auto bits = static_cast<std::uint32_t>(value);
    if (value >= -32) return out.push_back(static_cast<std::uint8_t>(bits));
    if (value >= -128) return tagged(out, 0xd0, bits, 1);
    if (value >= -32768) return tagged(out, 0xd1, bits, 2);
    tagged(out, 0xd2, bits, 4);
}

void value(Bytes& out, const RoomValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return text(out, *s);
    if (const auto* i = std::get_if<std::int32_t>(&v)) return integer(out, *i);
    // The float travels as its bit pattern: 1.0 becomes ca 3f 80 00 00.
    if (const auto* f = std::get_if<float>(&v)) return tagged(out, 0xca, std::bit_cast<std::uint32_t>(*f), 4);
    out.push_back(std::get<bool>(v) ? 0xc3 : 0xc2);
}

// Sixteen values start with dc 00 10. The count gets two bytes at most, so kMaxValues must not
// exceed 65535.
void values(Bytes& out, const std::vector<RoomValue>& list) {
    const auto size = static_cast<std::uint32_t>(list.size());
    if (size < 16)
        out.push_back(static_cast<std::uint8_t>(0x90 | size));
    else
        tagged(out, 0xdc, size, 2);
    for (const RoomValue& v : list) value(out, v);
}

// The limits the codec's decoder holds a relayed frame to.
bool fits(const RoomFrame& frame) {
    // Only a call's text is checked, since a state's text is never written.
    if (frame.kind == RoomFrameKind::Call && (frame.text.empty() || frame.text.size() > RoomFrameCodec::kMaxNameBytes))
        return false;
    if (frame.values.size() > RoomFrameCodec::kMaxValues) return false;
    return std::none_of(frame.values.begin(), frame.values.end(), [](const RoomValue& v) {
        const auto* s = std::get_if<std::string>(&v);
        return s && s->size() > RoomFrameCodec::kMaxTextBytes;
    });
}

// The keys in the order the codec's map writes them, so the bytes are the codec's own.
Bytes written(const RoomFrame& frame) {
    const bool call = frame.kind == RoomFrameKind::Call;
    Bytes out;
    out.reserve(64 + frame.text.size());
    // A call has six keys (args, from, k, name, obj, to) and a state four (from, k, obj, values).
    // This number must change along with the fields below, or a decoder would lose its place.
    out.push_back(call ? 0x86 : 0x84);  // a map of k and the kind's fields
    if (call) {
        text(out, "args");
        values(out, frame.values);
    }
    text(out, "from");
    integer(out, frame.actor);
    text(out, "k");
    text(out, engine::room_frame_names::kindName(frame.kind));
    if (call) {
        text(out, "name");
        text(out, frame.text);
    }
    text(out, "obj");
    integer(out, frame.object);
    if (call) {
        text(out, "to");
        text(out, engine::room_frame_names::targetName(frame.target));
    } else {
        text(out, "values");
        values(out, frame.values);
    }
    return out;
}

}  // namespace

SharedBytes RelayFrameWriter::write(const RoomFrame& frame) {
    if (frame.kind != RoomFrameKind::Call && frame.kind != RoomFrameKind::State) {
        auto bytes = RoomFrameCodec::encode(frame);
        if (!bytes) return nullptr;
        return std::make_shared<const Bytes>(std::move(*bytes));
    }
    if (!fits(frame)) return nullptr;
    Bytes bytes = written(frame);
    // Fields that each keep to their limit can still add up to too large a frame.
    if (bytes.size() > RoomFrameCodec::kMaxFrameBytes) return nullptr;
    return std::make_shared<const Bytes>(std::move(bytes));
}

}  // namespace kwrooms
