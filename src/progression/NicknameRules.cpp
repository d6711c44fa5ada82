#include "progression/NicknameRules.h"

#include <optional>
#include <vector>

#include "platform/render/FontCoverage.h"

namespace {

// One code point decoded from UTF-8, with the bytes it took; nothing for a malformed sequence
// (overlong forms, surrogates and values past U+10FFFF included).
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

std::optional<Decoded> decodeOne(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) return Decoded{lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || s.size() < length) return std::nullopt;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return Decoded{c, length};
}

std::optional<std::vector<Decoded>> decode(std::string_view s) {
    std::vector<Decoded> out;
    while (!s.empty()) {
        const std::optional<Decoded> one = decodeOne(s);
        if (!one) return std::nullopt;
        out.push_back(*one);
        s.remove_prefix(one->length);
    }
    return out;
}

// Spaces around a name, and the tab or line break a paste may bring along, are not part of it.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Control characters, and the invisible formatting ones that would hide or reorder the text
// around the name (direction overrides, zero-width marks).
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x61C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

bool isMarkup(char32_t c) { return c == U'<' || c == U'>'; }

NicknameCheck refused(const char* reasonKey) { return {false, {}, reasonKey}; }

}  // namespace

NicknameCheck checkNickname(std::string_view typed) {
    const std::optional<std::vector<Decoded>> decoded = decode(typed);
    if (!decoded) return refused("nickUnshown");
    std::size_t first = 0, end = decoded->size(), firstByte = 0, endByte = typed.size();
    while (first < end && isSpace((*decoded)[first].codePoint)) firstByte += (*decoded)[first++].length;
    while (end > first && isSpace((*decoded)[end - 1].codePoint)) endByte -= (*decoded)[--end].length;
    if (first == end) return {true, {}, {}};
    for (std::size_t i = first; i < end; ++i) {
        const char32_t c = (*decoded)[i].codePoint;
        if (isControl(c)) return refused("nickControl");
        if (isMarkup(c)) return refused("nickMarkup");
        if (!engine::fontDraws(c)) return refused("nickUnshown");
    }
    if (end - first > kNicknameMaxLength) return refused("nickTooLong");
    return {true, std::string(typed.substr(firstByte, endByte - firstByte)), {}};
}
