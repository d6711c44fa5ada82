/*
 * Packs a local time as universal ticks plus kind bits in one 64-bit number, and reads such
 * numbers back from an integer or from text, with the clock doing the time zone conversion.
 */
#include "platform/core/PackedDateTime.h"

#include <charconv>

namespace engine {

std::int64_t PackedDateTime::packLocal(DateTime local, WallClock& clock) {
    const auto utcTicks = static_cast<std::uint64_t>(clock.toUtc(local).ticks());
    return static_cast<std::int64_t>(utcTicks | kLocalKind);
}

std::optional<DateTime> PackedDateTime::unpackLocal(std::int64_t packed, WallClock& clock) {
    const auto bits = static_cast<std::uint64_t>(packed);
    const std::uint64_t kind = bits & ~kTicksMask;
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Both kind bits set at once is no valid kind.
    if (ticks > DateTime::kMaxTicks || kind == (kLocalKind | kUtcKind)) return std::nullopt;
    // Both kinds hold universal ticks, so both are shifted to local time; ticks without a kind are
    // returned unshifted below.
    if (kind == kLocalKind || kind == kUtcKind) return clock.toLocal(DateTime(ticks));
    return DateTime(ticks);
}

std::optional<DateTime> PackedDateTime::unpackLocalText(std::string_view text, WallClock& clock) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, packed);
    // Refuses overflow and trailing characters, such as "12x".
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return unpackLocal(packed, clock);
}

}  // namespace engine
