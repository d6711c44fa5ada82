// The calendar and the packed date form of stored times, against known dates; the schedule of
// local notifications kept across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/ManualWallClock.h"
#include "platform/core/PackedDateTime.h"
#include "platform/notify/NotificationSchedule.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

using engine::DateTime;
using engine::PackedDateTime;

// Checks stored times, from calendar arithmetic up to the schedule that depends on them. The date
// tests pin ticks of 100 nanoseconds counted from the first day of year 1. The packed tests put
// those ticks in 64 bits with the kind of time in the top two, using hand-set clocks that differ
// in their offset from universal time. The schedule tests run one harness after another on the
// same data folder, so the second starts from what the first stored.
TEST(DateTimeTest, KnownDatesHaveTheirTicksAndFields) {
    EXPECT_EQ(DateTime::fromCivil(1, 1, 1).ticks(), 0);
    EXPECT_EQ(DateTime::fromCivil(1970, 1, 1).ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::fromCivil(2024, 1, 1).ticks(), 638'396'640'000'000'000);
    // A second is 10,000,000 ticks, so the last whole second starts 9,999,999 ticks before the
    // greatest value.
    EXPECT_EQ(DateTime::fromCivil(9999, 12, 31, 23, 59, 59).ticks(), DateTime::kMaxTicks - 9'999'999);
    const DateTime leap = DateTime::fromCivil(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(leap.year(), 2024);
    EXPECT_EQ(leap.month(), 2);
    EXPECT_EQ(leap.day(), 29);
    EXPECT_EQ(leap.hour(), 23);
    EXPECT_EQ(leap.minute(), 59);
    EXPECT_EQ(leap.second(), 58);
    EXPECT_EQ(leap.addSeconds(2), DateTime::fromCivil(2024, 3, 1));
    // Month 13 carries into the next year instead of being refused.
    EXPECT_EQ(DateTime::fromCivil(2024, 13, 1), DateTime::fromCivil(2025, 1, 1));
    EXPECT_EQ(DateTime::fromCivil(2024, 1, 1).dayOfWeek(), 1);  // a Monday
    EXPECT_EQ(DateTime::fromCivil(2024, 1, 6).dayOfWeek(), 6);  // a Saturday
    EXPECT_EQ(DateTime::fromUnixSeconds(0), DateTime::fromCivil(1970, 1, 1));
    EXPECT_EQ(DateTime::fromCivil(1969, 12, 31, 23, 59, 59).unixSeconds(), -1);
}

TEST(DateTimeTest, MovesStopAtTheEndsOfTheCalendar) {
    // 1e18 seconds would be 1e25 ticks, far beyond 64 bits, so the move has to stop at the last
    // tick rather than wrap round.
    EXPECT_EQ(DateTime::fromCivil(9999, 12, 31).addSeconds(1e18), DateTime(DateTime::kMaxTicks));
    EXPECT_EQ(DateTime::fromCivil(2, 1, 1).addSeconds(-1e18), DateTime(0));
    EXPECT_EQ(DateTime(-5), DateTime(0));
}

TEST(PackedDateTimeTest, LocalTimesPackAsUniversalTicksWithTheLocalFlag) {
    engine::ManualWallClock utc(DateTime::fromCivil(2024, 1, 1), 0);
    engine::ManualWallClock paris(DateTime::fromCivil(2024, 1, 1), 3600);
    const DateTime newYear = DateTime::fromCivil(2024, 1, 1);
    EXPECT_EQ(PackedDateTime::packLocal(newYear, utc), -8'584'975'396'854'775'808);
    // Paris is 3600 seconds ahead, so its midnight comes 36,000,000,000 ticks earlier in universal
    // time and the packed value is smaller by that much. Both values are negative because the
    // local flag is the top bit.
    EXPECT_EQ(PackedDateTime::packLocal(newYear, paris), -8'584'975'432'854'775'808);
    EXPECT_EQ(PackedDateTime::unpackLocalText("-8584975432854775808", paris), newYear);
    // A time packed in one zone reads as the same moment in another.
    EXPECT_EQ(PackedDateTime::unpackLocalText("-8584975432854775808", utc), DateTime::fromCivil(2023, 12, 31, 23));
    // Universal and kind-less values.
    EXPECT_EQ(PackedDateTime::unpackLocal(0x4000'0000'0000'0000LL | 638'396'640'000'000'000LL, paris),
              DateTime::fromCivil(2024, 1, 1, 1));
    // With both kind bits clear no offset is added, while the universal value above gains the hour
    // of Paris.
    EXPECT_EQ(PackedDateTime::unpackLocal(638'396'640'000'000'000LL, paris), newYear);
}

TEST(PackedDateTimeTest, TextThatIsNoTimeReadsAsNone) {
    engine::ManualWallClock clock;
    // The whole text must be a number that fits: "12abc" fails although it starts with digits, and
    // twenty nines overflow 64 bits.
    for (const std::string text : {"", "abc", "12abc", "1.5e9", "NaN", "99999999999999999999", "-", "0x10",
                                   "-1",                    // both kind bits set
                                   "4611686018427387903"})  // ticks past 9999
        EXPECT_FALSE(PackedDateTime::unpackLocalText(text, clock)) << text;
    EXPECT_TRUE(PackedDateTime::unpackLocalText(" -8584975396854775808 ", clock));
}

namespace {
// Holds a reference, so the vector must outlive the presenter; the test declares it before the
// harness for that reason.
struct RecordingPresenter : engine::NotificationPresenter {
    explicit RecordingPresenter(std::vector<std::string>& shown) : shown_(shown) {}
    void present(const engine::LocalNotification& n) override { shown_.push_back(n.message); }
    std::vector<std::string>& shown_;
};
}  // namespace

TEST(NotificationScheduleTest, ShowsWhenDueAndKeepsTheScheduleAcrossARestart) {
    test::TempFolder folder("kw-notify");
    std::vector<std::string> shown;
    test::HarnessOptions options;
    options.registerGameScenes = false;
    options.dataDir = folder.path();
    {
        test::Harness h(options);
        const auto in = h.enter();
        engine::LocalNotification chest, later;
        chest.message = "chest";
        later.message = "later";
        h.engine().notifications().send(chest, 60);
        h.engine().notifications().send(later, 600);
    }
    test::Harness h(options);
    const auto in = h.enter();
    h.engine().notifications().setPresenter(std::make_unique<RecordingPresenter>(shown));
    ASSERT_EQ(h.engine().notifications().pendingCount(), 2u);
    h.seconds(59);
    EXPECT_TRUE(shown.empty());
    // 61 seconds in all pass the 60 of the first message but not the 600 of the second.
    h.seconds(2);
    EXPECT_EQ(shown, std::vector<std::string>{"chest"});
    h.engine().notifications().cancelAll();
    // An hour is well past 600 seconds, so without the cancelling the second message would be due
    // by now.
    h.wallClock().advance(3600);
    h.frame();
    EXPECT_EQ(shown.size(), 1u);
}

TEST(NotificationScheduleTest, ADamagedStoredScheduleIsDropped) {
    test::TempFolder folder("kw-notify");
    test::HarnessOptions options;
    options.registerGameScenes = false;
    options.dataDir = folder.path();
    // Text that is not JSON, an object where a list belongs, and a list whose entries are a bare
    // number or have fields of the wrong type.
    for (const std::string text : {"not json", "{}", "[1, {\"due\": \"x\"}, {\"title\": 3, \"due\": 5}]"}) {
        {
            test::Harness h(options);
            h.prefs().setString("kwnotif", text);
        }
        test::Harness h(options);
        EXPECT_EQ(h.engine().notifications().pendingCount(), 0u) << text;
    }
}
