// The cloud record comes from the network into the game's restore and the server's check: any
// bytes must split back into themselves, and whatever formError lets through must be exactly the
// 19 fields of their kinds that the restore writes into the preferences without a second look.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/CloudRecord.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A parsed int is decimal digits after an optional "-", and reads back as the same number.
void checkInt(std::string_view text) {
    const std::optional<std::int32_t> value = cloud_record::parseInt(text);
    if (!value) return;
    const std::size_t digitsFrom = text[0] == '-' ? 1 : 0;
    check(text.size() > digitsFrom);
    for (std::size_t i = digitsFrom; i < text.size(); ++i) check(isDigit(text[i]));
    check(std::strtoll(std::string(text).c_str(), nullptr, 10) == *value);
}

void checkField(const cloud_record::Field& field, std::string_view value) {
    switch (field.kind) {
    case cloud_record::FieldKind::Count:
    case cloud_record::FieldKind::Int: check(cloud_record::parseInt(value).has_value()); return;
    case cloud_record::FieldKind::HexText:
        check(value.size() <= 8);
        for (const char c : value) check(isHexDigit(c));
        return;
    case cloud_record::FieldKind::Text:
        for (const char c : value) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && c != '&');
        return;
    }
    check(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> parts = cloud_record::split(record);
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) joined.append(i ? "&" : "").append(parts[i]);
    check(joined == record);
    for (const std::string_view part : parts) checkInt(part);
    check(cloud_record::matchesOf(record) == cloud_record::parseInt(parts[0]).value_or(0));

    if (cloud_record::formError(record)) return 0;
    check(record.size() <= cloud_record::kMaxBytes);
    check(parts.size() == cloud_record::kFieldCount);
    for (std::size_t i = 0; i < parts.size(); ++i) checkField(cloud_record::fields()[i], parts[i]);
    return 0;
}
