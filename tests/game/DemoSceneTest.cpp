// "DemoScene": the notification service's state, the waiting notifications, and the buttons that
// send, schedule and cancel the coin chest's notification.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/notify/NotificationSchedule.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "ui/NotificationDemo.h"

namespace {

struct DemoSceneTest : ::testing::Test {
    // A new harness for each test, so no notification scheduled by one test is still waiting in
    // the next.
    test::Harness h;

    void SetUp() override { ASSERT_TRUE(h.loadScene("DemoScene")); }
    std::string text(const char* name) { return h.component<engine::Text>(name)->text; }
    std::string phrase(const char* name) { return h.engine().locale().get(name); }
    engine::NotificationSchedule& schedule() { return h.engine().notifications(); }
};

TEST_F(DemoSceneTest, SaysWhereNotificationsGoAndListsNoneAtFirst) {
    EXPECT_EQ(text("serviceTxt"), phrase("notifLog")) << "the harness has no desktop service";
    EXPECT_EQ(text("pendingTxt"), phrase("notifNone"));
}

TEST_F(DemoSceneTest, AScheduledChestNotificationIsListedUntilItIsShownTenSecondsLater) {
    test::LogCapture log;
    h.tap("btIn10s");
    ASSERT_EQ(schedule().pendingCount(), 1u);
    // Compared on the harness's wall clock, the one the schedule counts by. The tolerance covers
    // the frames that pass during the tap.
    const double left = schedule().pending()[0].dueUtc.secondsSince(h.wallClock().utcNow());
    EXPECT_NEAR(left, 10.0, 0.1);
    EXPECT_NE(text("pendingTxt").find(phrase("crateNotif")), std::string::npos);
    EXPECT_NE(text("pendingTxt").find("(10 s)"), std::string::npos);
    // At about 9.5 s the notification must still wait, and at 11.1 s it must be gone. The margin
    // after 10 s leaves room for a schedule or text that is not refreshed in every frame.
    h.seconds(9.5);
    EXPECT_EQ(schedule().pendingCount(), 1u);
    h.seconds(1.6);
    EXPECT_EQ(schedule().pendingCount(), 0u);
    EXPECT_EQ(log.count(phrase("crateNotif")), 1) << "shown once, through the log";
    EXPECT_EQ(text("pendingTxt"), phrase("notifNone"));
}

TEST_F(DemoSceneTest, SendNowShowsAtOnceAndCancelAllEmptiesTheSchedule) {
    test::LogCapture log;
    h.tap("btSendNow");
    h.frame();
    EXPECT_EQ(schedule().pendingCount(), 0u);
    EXPECT_EQ(log.count(phrase("crateNotif")), 1);

    h.tap("btIn10s");
    // The same notification tapped twice makes two entries, so a new one does not replace the one
    // already waiting.
    h.tap("btIn10s");
    EXPECT_EQ(schedule().pendingCount(), 2u);
    h.tap("btCancelAll");
    EXPECT_EQ(schedule().pendingCount(), 0u);
    EXPECT_EQ(text("pendingTxt"), phrase("notifNone"));
    // Runs past the 10 s at which both were due. The count stays at the 1 from the button that
    // sends at once.
    h.seconds(11);
    EXPECT_EQ(log.count(phrase("crateNotif")), 1) << "nothing cancelled is shown";
}

TEST_F(DemoSceneTest, TheBackButtonAndTheBackKeyLeadHome) {
    h.pressKey(engine::Key::Back);
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
    // The back key has left the scene, so it is loaded again before the button is tried.
    ASSERT_TRUE(h.loadScene("DemoScene"));
    h.tap("btBack");
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
}

TEST(NotificationDemoText, TimeLeftReadsInHoursMinutesOrSeconds) {
    // With hours the seconds are dropped and the minutes take two digits: 3725 s is 1 h, 2 min and
    // 5 s and reads "1 h 02 min". Below an hour the seconds are not padded, so 60 gives "1 min 0
    // s". A fraction counts up, 0.2 to "1 s", so a notification still waiting does not read as
    // zero, while a time already past stops at "0 s".
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{16200, "4 h 30 min"}, {3725, "1 h 02 min"}, {192, "3 min 12 s"}, {60, "1 min 0 s"}, {8, "8 s"},
                 {0.2, "1 s"},          {-5, "0 s"}};
    for (const auto& c : cases) EXPECT_EQ(NotificationDemo::timeLeft(c.seconds), c.text) << c.seconds;
}

}  // namespace
