/*
 * Converts between a single tick count and calendar fields. Date fields go through the chrono
 * calendar by day number, time fields are plain divisions of the ticks within the day, and nothing
 * but the ticks is stored. Results are built through the clamping constructor, which holds them in
 * the supported range.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace engine {

namespace {
namespace ch = std::chrono;

// Day numbers count from 0001-01-01 as 0, while chrono counts from 1970-01-01; this offset of
// 719162 days joins the two.
constexpr std::int64_t kEpochDay = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

ch::year_month_day civilOf(std::int64_t dayNumber) {
    return ch::year_month_day{ch::sys_days{ch::days{dayNumber - kEpochDay}}};
}
}  // namespace

DateTime::DateTime(std::int64_t ticks) : ticks_(std::clamp<std::int64_t>(ticks, 0, kMaxTicks)) {}

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second) {
    // Months are normalised first so that month 13 reads as January of the next year.
    const int monthIndex = year * 12 + (month - 1);
    // Division rounds down even for negative indices, where C++ would round towards zero. Month 0
    // of 2024 has index 24287, which gives year 2023 and month 12.
    const int y = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int m = monthIndex - y * 12 + 1;
    const ch::sys_days first{ch::year{y} / ch::month{static_cast<unsigned>(m)} / ch::day{1}};
    // The day is an offset from the first of the month, so day 0 of March 2024 lands on February
    // 29. Hours, minutes and seconds outside their ranges carry over in the same way.
    const std::int64_t days = first.time_since_epoch().count() + kEpochDay + (day - 1);
    const std::int64_t seconds = (std::int64_t{hour} * 60 + minute) * 60 + second;
    return DateTime(days * kTicksPerDay + seconds * kTicksPerSecond);
}

DateTime DateTime::fromUnixSeconds(std::int64_t seconds) {
    const std::int64_t limit = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
    // Clamped before the multiplication, which could otherwise overflow for extreme inputs.
    const std::int64_t held = std::clamp(seconds, -kUnixEpochTicks / kTicksPerSecond, limit);
    return DateTime(kUnixEpochTicks + held * kTicksPerSecond);
}

std::int64_t DateTime::unixSeconds() const {
    // One tick before 1970 gives -1 here, where plain integer division would give 0.
    const std::int64_t since = ticks_ - kUnixEpochTicks;
    // Rounds towards the earlier second, as a clock reading does.
    return since >= 0 ? since / kTicksPerSecond : -((-since + kTicksPerSecond - 1) / kTicksPerSecond);
}

int DateTime::year() const { return static_cast<int>(civilOf(dayNumber()).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(civilOf(dayNumber()).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(civilOf(dayNumber()).day())); }
int DateTime::hour() const { return static_cast<int>(timeOfDay() / (3600 * kTicksPerSecond)); }
int DateTime::minute() const { return static_cast<int>(timeOfDay() / (60 * kTicksPerSecond) % 60); }
int DateTime::second() const { return static_cast<int>(timeOfDay() / kTicksPerSecond % 60); }
// 0001-01-01 was a Monday.
int DateTime::dayOfWeek() const { return static_cast<int>((dayNumber() + 1) % 7); }
DateTime DateTime::date() const { return DateTime(dayNumber() * kTicksPerDay); }

DateTime DateTime::addSeconds(double seconds) const {
    // NaN would fail both range tests below and reach the rounding, whose result is then
    // unspecified.
    if (std::isnan(seconds)) return *this;
    // This sum only decides the range. Present-day tick counts exceed 2^53, so a double cannot
    // hold them exactly; the result therefore rounds the offset alone and adds it in integers.
    const double moved = static_cast<double>(ticks_) + seconds * static_cast<double>(kTicksPerSecond);
    if (moved <= 0) return DateTime(0);
    if (moved >= static_cast<double>(kMaxTicks)) return DateTime(kMaxTicks);
    return DateTime(ticks_ + static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond))));
}

double DateTime::secondsSince(DateTime earlier) const {
    return static_cast<double>(ticks_ - earlier.ticks_) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine
