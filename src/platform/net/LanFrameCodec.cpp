/*
 * Translates a message to and from one binary frame: a length byte and the command, a count byte,
 * then the arguments, each led by a type tag. Numbers are written high byte first. encode checks
 * limits before giving out a frame, and decode walks the bytes through a FrameReader, checking the
 * same limits again because the input may be cut short or malformed. A change to the layout has to
 * be made in both the put and the read helpers.
 */
#include "platform/net/LanFrameCodec.h"

#include <utility>

namespace engine {

namespace {

// The value must fit in 16 bits, as higher bits are dropped; the string limit is checked before
// the call. A length of 300 becomes 0x01, 0x2C.
void putU16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void putBytes(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

bool putArgument(std::vector<std::uint8_t>& out, const LanArgument& argument) {
    if (const auto* text = std::get_if<std::string>(&argument)) {
        if (text->size() > LanFrameCodec::kMaxStringBytes) return false;
        out.push_back(LanFrameCodec::kStringTag);
        putU16(out, text->size());
        putBytes(out, *text);
        return true;
    }
    // The unsigned form keeps the bit pattern of negative numbers: -2 becomes 0xFFFFFFFE and is
    // written as FF FF FF FE.
    const auto value = static_cast<std::uint32_t>(std::get<std::int32_t>(argument));
    out.push_back(LanFrameCodec::kIntegerTag);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    return true;
}

// Sets the reason and gives the false result in one expression, so a failing read can return
// directly.
bool fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

std::optional<LanMessage> rejected(std::string& error, std::string reason) {
    error = std::move(reason);
    return std::nullopt;
}

// Reads the frame front to back; every read checks what is left first.
class FrameReader {
public:
    FrameReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool byte(std::uint8_t& value) {
        if (left() < 1) return false;
        value = data_[at_++];
        return true;
    }
    bool u16(std::size_t& value) {
        if (left() < 2) return false;
        value = static_cast<std::size_t>(data_[at_]) << 8 | data_[at_ + 1];
        at_ += 2;
        return true;
    }
    bool u32(std::uint32_t& value) {
        // A failed read leaves the position where it was, as the check comes before any byte is
        // taken.
        if (left() < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | data_[at_++];
        return true;
    }
    bool text(std::size_t length, std::string& value) {
        if (left() < length) return false;
        value.assign(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return true;
    }
    // at_ moves only after a check against this value, so it never passes size_ and the
    // subtraction cannot wrap.
    std::size_t left() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool readArgument(FrameReader& reader, LanArgument& argument, std::string& error) {
    std::uint8_t tag = 0;
    if (!reader.byte(tag)) return fail(error, "truncated argument");
    if (tag == LanFrameCodec::kIntegerTag) {
        std::uint32_t value = 0;
        if (!reader.u32(value)) return fail(error, "truncated integer");
        // Undoes the cast made in putArgument, so 0xFFFFFFFE reads as -2 again.
        argument = static_cast<std::int32_t>(value);
        return true;
    }
    if (tag != LanFrameCodec::kStringTag) return fail(error, "unknown argument type " + std::to_string(tag));
    std::size_t length = 0;
    std::string text;
    // The order matters: the length is read, held against the limit, and only then used to take
    // the text.
    if (!reader.u16(length) || length > LanFrameCodec::kMaxStringBytes || !reader.text(length, text))
        return fail(error, "bad string length");
    argument = std::move(text);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> LanFrameCodec::encode(const LanMessage& message) {
    // The argument count travels in one byte, so 256 arguments cannot be sent.
    if (message.command.empty() || message.command.size() > kMaxCommandBytes || message.arguments.size() > 0xFF)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(message.command.size()));
    putBytes(out, message.command);
    out.push_back(static_cast<std::uint8_t>(message.arguments.size()));
    for (const LanArgument& argument : message.arguments)
        if (!putArgument(out, argument)) return std::nullopt;
    // Arguments that each pass their own limit can still add up to too large a frame.
    if (out.size() > kMaxFrameBytes) return std::nullopt;
    return out;
}

// error is written only on failure, so its content means nothing after a successful decode.
std::optional<LanMessage> LanFrameCodec::decode(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (size > kMaxFrameBytes) return rejected(error, "frame of " + std::to_string(size) + " bytes is over the limit");
    FrameReader reader(data, size);
    LanMessage message;
    std::uint8_t commandLength = 0;
    // Evaluated left to right, so the text is read only once its length is known to be acceptable.
    if (!reader.byte(commandLength) || commandLength == 0 || commandLength > kMaxCommandBytes ||
        !reader.text(commandLength, message.command))
        return rejected(error, "bad command length");
    std::uint8_t count = 0;
    if (!reader.byte(count)) return rejected(error, "truncated argument count");
    // The count comes from one byte, so a false one creates at most 255 empty arguments before the
    // reads below fail.
    message.arguments.resize(count);
    // readArgument has already put the reason in error, so it is passed on unchanged.
    for (LanArgument& argument : message.arguments)
        if (!readArgument(reader, argument, error)) return std::nullopt;
    // A frame holds exactly one message. Command "hi" with one integer takes 1 + 2 + 1 + 5 = 9
    // bytes, and a tenth makes it invalid.
    if (reader.left() != 0) return rejected(error, "trailing bytes after the last argument");
    return message;
}

}  // namespace engine
