#pragma once
// The cloud save's one text record: the whole progression as 19 fields joined with "&" (no
// escaping, so no field holds "&"). Field 0 is the matches played, the sum of fields 1 to 6; the
// others are the stored values of their preference keys, raw, transforms included. Shared by the
// game, which writes and restores it, and kwservices, which refuses anything not of this form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloud_record {

inline constexpr std::size_t kFieldCount = 19;
// Far above any real record (the longest fields are the placement and the cards, a few hundred
// bytes), low enough that a hostile record costs nothing to refuse.
inline constexpr std::size_t kMaxBytes = 8192;

enum class FieldKind {
    Count,    // field 0: decimal, computed
    Int,      // a decimal int of the preferences store
    HexText,  // a hexadecimal text of the preferences store (may be empty: absent)
    Text      // any other text of the preferences store (printable, no "&")
};

struct Field {
    const char* key;  // "" for field 0
    FieldKind kind;
};

// Field i of the record, in order.
const std::array<Field, kFieldCount>& fields();

// The record's fields, split at every "&" (one more field than there are "&").
std::vector<std::string_view> split(std::string_view record);

// A decimal int32 with an optional "-", nothing else; nullopt otherwise.
std::optional<std::int32_t> parseInt(std::string_view text);

// Why `record` is not a record of this form, or nullopt when it is one: exactly 19 fields, each
// of its kind, and at most kMaxBytes in all.
std::optional<std::string> formError(std::string_view record);

// Matches in the record (field 0), 0 when field 0 is not a number.
std::int32_t matchesOf(std::string_view record);

}  // namespace cloud_record
