#pragma once
// A date and time of day as 100-nanosecond ticks since 0001-01-01 00:00, from 0001-01-01 to
// 9999-12-31. It carries no time zone: the wall clock says whether a reading is local or
// universal, and PackedDateTime stores which it was.
#include <compare>
#include <cstdint>

namespace engine {

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;  // 1970-01-01 00:00

    DateTime() = default;
    // Ticks outside the representable years are held at the nearest end.
    explicit DateTime(std::int64_t ticks);
    // Fields out of their ranges (month 13, day 0) are normalised as the calendar would.
    static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime fromUnixSeconds(std::int64_t seconds);

    std::int64_t ticks() const { return ticks_; }
    std::int64_t unixSeconds() const;
    int year() const;
    int month() const;  // 1 to 12
    int day() const;    // 1 to 31
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfWeek() const;  // 0 Sunday to 6 Saturday
    DateTime date() const;  // the same day at 00:00

    DateTime addSeconds(double seconds) const;
    DateTime addDays(int days) const { return DateTime(ticks_ + days * kTicksPerDay); }
    // Seconds from `earlier` to this moment; negative when `earlier` is later.
    double secondsSince(DateTime earlier) const;

    auto operator<=>(const DateTime&) const = default;  // NOLINT(modernize-use-nullptr): clang-tidy 14 misreads it

private:
    std::int64_t dayNumber() const { return ticks_ / kTicksPerDay; }
    std::int64_t timeOfDay() const { return ticks_ % kTicksPerDay; }
    std::int64_t ticks_ = 0;
};

}  // namespace engine
