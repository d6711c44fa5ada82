/*
 * Checks and takes apart the text form of the cloud save. One table gives each field's key and
 * kind by position, and the check of a record looks its parts up there by index. formError tests
 * the total length first, then the number of parts, then each part against its kind, and stops at
 * the first fault. Nothing is copied on the way: split returns views into the caller's text, which
 * must outlive them.
 */
#include "services/CloudRecord.h"

#include <charconv>

namespace cloud_record {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Printable ASCII and any byte of a UTF-8 sequence; no control character.
bool isTextByte(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the >= 0x20 test; the
    // cast keeps UTF-8 text accepted.
    const auto byte = static_cast<unsigned char>(c);
    return c != '&' && (byte >= 0x20) && byte != 0x7f;
}

bool allOf(std::string_view text, bool (*accepts)(char)) {
    for (const char c : text)
        if (!accepts(c)) return false;
    return true;
}

std::optional<std::string> fieldError(std::size_t index, std::string_view value) {
    const Field& field = fields()[index];
    const std::string where = "field " + std::to_string(index);
    switch (field.kind) {
    case FieldKind::Count:
    case FieldKind::Int:
        if (!parseInt(value)) return where + " is not a decimal int";
        return std::nullopt;
    case FieldKind::HexText:
        // Empty text passes, because allOf holds when there is nothing to test. "1A2b" passes too;
        // "0x1F" fails on its x.
        if (value.size() > 8 || !allOf(value, isHexDigit)) return where + " is not hexadecimal text";
        return std::nullopt;
    case FieldKind::Text:
        if (!allOf(value, isTextByte)) return where + " holds a control character";
        return std::nullopt;
    }
    return where + " is of no known kind";
}

}  // namespace

const std::array<Field, kFieldCount>& fields() {
    // A row's position is part of the stored format. Moving or inserting a row would put the
    // values of records already saved under the wrong keys.
    static const std::array<Field, kFieldCount> table{{
        {"", FieldKind::Count},
        {"vctr", FieldKind::Int},
        {"dfts", FieldKind::Int},
        {"vctrlm", FieldKind::Int},
        {"dftslm", FieldKind::Int},
        {"vctrom", FieldKind::Int},
        {"dftsom", FieldKind::Int},
        {"tune", FieldKind::Int},
        {"masar", FieldKind::HexText},
        {"xprc", FieldKind::Int},
        {"khobr", FieldKind::HexText},
        {"mspo", FieldKind::Int},
        {"mohem", FieldKind::Int},
        {"poca", FieldKind::Text},
        {"dicoUnits", FieldKind::Text},
        {"dicoCells", FieldKind::Text},
        {"dicoOrientation", FieldKind::Text},
        {"QuillmoorGames_NEXTCNREWARDTIME", FieldKind::Text},
        {"QuillmoorGames_NEXTMPREWARDTIME", FieldKind::Text},
    }};
    return table;
}

// The result has at least one part: "" gives one empty part, and "a&&b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view record) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = record.find('&', start);
        if (end == std::string_view::npos) {
            parts.push_back(record.substr(start));
            return parts;
        }
        parts.push_back(record.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<std::int32_t> parseInt(std::string_view text) {
    // Eleven characters are enough for the longest int32, "-2147483648".
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with stop
    // before the x; comparing with end refuses it. A value outside int32 comes back as an error.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::optional<std::string> formError(std::string_view record) {
    if (record.size() > kMaxBytes) return "the record is longer than " + std::to_string(kMaxBytes) + " bytes";
    const std::vector<std::string_view> parts = split(record);
    if (parts.size() != kFieldCount)
        return "the record has " + std::to_string(parts.size()) + " fields, not " + std::to_string(kFieldCount);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (auto error = fieldError(i, parts[i])) return error;
    return std::nullopt;
}

std::int32_t matchesOf(std::string_view record) {
    // Without any "&", end is npos and substr takes the whole text as field 0.
    const std::size_t end = record.find('&');
    return parseInt(record.substr(0, end)).value_or(0);
}

}  // namespace cloud_record
