// The timed rewards on a small home scene, with the device clock moved: the coin chest's period,
// the daily MP gift, the weekend offer, the weekly key chests, damaged stored times and a restart.
#include <gtest/gtest.h>

#include <string>

#include "engine/UiTestObjects.h"
#include "platform/core/DateTime.h"
#include "platform/core/PackedDateTime.h"
#include "platform/notify/NotificationSchedule.h"
#include "progression/scoreManager.h"
#include "services/DailyRewardManager.h"
#include "services/RewardController.h"
#include "services/WeeklyRewardManager.h"
#include "services/dailyReward.h"
#include "support/Harness.h"
#include "support/TempFolder.h"
#include "ui/HomeManager.h"

using engine::DateTime;
using QuillmoorGames::DailyRewardManager;

namespace {

// The damaged-times test writes raw text under these two keys, so they have to equal the keys
// DailyRewardManager reads, or the text would never reach it.
constexpr const char* kCoinKey = "QuillmoorGames_NEXTCNREWARDTIME";
constexpr const char* kMpKey = "QuillmoorGames_NEXTMPREWARDTIME";

// Wires by hand the references the components need. open() registers this as "Rewards", and the
// tests find objects by the names given here.
void buildRewardScene(engine::Scene&) {
    engine::GameObject& canvas = test::makeCanvas();
    canvas.addComponent<HomeManager>();
    auto& store = canvas.addComponent<scoreManager>();
    store.onHome = true;
    store.expMinVal = {0, 100, 200, 300, 400, 500};
    store.expMaxVal = {99, 199, 299, 399, 499, 600};
    auto& clock = engine::createGameObject("DailyRewardManager").addComponent<DailyRewardManager>();
    engine::GameObject& offer = engine::createGameObject("wekendOffre", &canvas);
    offer.setActive(false);
    clock.wekendOffre = &offer;

    engine::GameObject& panel = engine::createGameObject("rewardedUI", &canvas);
    auto& controller = panel.addComponent<RewardController>();
    controller.rewardTxt = &engine::createGameObject("rewardTxt", &panel).addComponent<engine::Text>();

    auto& daily = engine::createGameObject("dailyReward").addComponent<dailyReward>();
    daily.onHomeDisplay = true;
    daily.rewardedUI = &panel;
    // static, because the buttons it is passed to outlive this function. No test reads it.
    static int ignored = 0;
    daily.dailyCnRewardUI = &test::makeButton(canvas, "dailyCnRewardUI", {200, 200}, {100, 100}, ignored).gameObject();
    daily.dailyCnRewardUI->getComponent<engine::Button>()->onClick.addListener([&daily] { daily.DailyRewardBtn(); });
    daily.dailyMpRewardUI = &test::makeButton(canvas, "dailyMpRewardUI", {400, 200}, {100, 100}, ignored).gameObject();
    daily.dailyMpRewardUI->getComponent<engine::Button>()->onClick.addListener([&daily] { daily.DailyMPRewardBtn(); });
    daily.HiddenBtn = &engine::createGameObject("HiddenBtn", &canvas);
    daily.openTxt1 = &engine::createGameObject("openTxt1", &canvas);
    daily.openTxt2 = &engine::createGameObject("openTxt2", &canvas);
    daily.rewardText = &engine::createGameObject("rewardText", &canvas).addComponent<engine::Text>();

    auto& weekly = engine::createGameObject("WeeklyRewardManager").addComponent<WeeklyRewardManager>();
    weekly.rewardedUI = &panel;
    weekly.KeyRewardUI = &engine::createGameObject("KeyRewardUI", &canvas);
    // The nested conditional picks the field: 0 fills bt1, 1 fills bt2, 2 fills bt3. All three
    // share one spot, as the weekly test calls HebdoRewardBtn directly.
    for (std::size_t i = 0; i < 3; ++i)
        *(i == 0   ? &weekly.bt1
          : i == 1 ? &weekly.bt2
                   : &weekly.bt3) =
            &test::makeButton(canvas, "bt" + std::to_string(i + 1), {600, 200}, {10, 10}, ignored);
    for (std::size_t i = 0; i < 4; ++i)
        weekly.coffres[i] = &engine::createGameObject("coffre" + std::to_string(i), &canvas);
}

// folder is kept across open() calls, so what one harness saved is there for the next, as after a
// restart. Declared before h, it is destroyed after it.
struct TimedRewardsTest : ::testing::Test {
    test::TempFolder folder{"kw-rewards"};
    std::unique_ptr<test::Harness> h;

    // A Wednesday afternoon unless said.
    void open(DateTime local = DateTime::fromCivil(2024, 1, 3, 15)) {
        // The old harness has to go first: assigning the new one directly would construct it while
        // the old one still used the same data folder.
        h.reset();
        test::HarnessOptions o;
        o.registerGameScenes = false;
        o.dataDir = folder.path();
        h = std::make_unique<test::Harness>(o);
        // Set before the scene loads, so that start-up code already sees this time when it works
        // out periods, days and weeks.
        h->wallClock().setLocal(local);
        h->registerScene("Rewards", buildRewardScene);
        ASSERT_TRUE(h->loadScene("Rewards"));
        h->seconds(0.2);
    }
    // Looked up on each call because open() rebuilds the scene; a reference kept from before would
    // dangle.
    DailyRewardManager& clock() { return *DailyRewardManager::Instance; }
    scoreManager& store() { return *scoreManager::Instance; }
    bool chestLive() { return h->component<engine::Button>("dailyCnRewardUI")->interactable; }
    bool mpShown() { return h->get("dailyMpRewardUI").activeSelf(); }
    // Jumps the device clock, then runs 5.1 s of frames, just over the five-second refresh, so
    // that the display catches up. A negative jump sets the clock back.
    void move(double seconds) {
        h->wallClock().advance(seconds);
        h->seconds(5.1);
    }
    void storeTime(const char* key, const std::string& text) {
        const auto in = h->enter();
        h->prefs().setString(key, text);
    }
};

}  // namespace

TEST_F(TimedRewardsTest, TheCoinChestOpensOnePeriodAfterTheLast) {
    open();
    const auto in = h->enter();
    EXPECT_FALSE(chestLive());  // a fresh install waits one full period
    EXPECT_EQ(h->component<engine::Text>("rewardText")->text, "4H 30min");
    // The 5.1 taken off cancels the frames move() adds: 4 h 29 min of the 4 h 30 min period are
    // over and about one minute is left.
    move(4 * 3600 + 29 * 60 - 5.1);
    EXPECT_FALSE(chestLive());
    EXPECT_EQ(h->component<engine::Text>("rewardText")->text, "1 min 0 s");
    move(2 * 60);
    ASSERT_TRUE(chestLive());
    const int before = store().getCurrentCoins();
    h->tap("dailyCnRewardUI");
    h->seconds(0.6);
    EXPECT_EQ(h->component<RewardController>("rewardedUI")->lastCrate(), 1);
    const int credited = store().getCurrentCoins() - before;
    EXPECT_GE(credited, 20);
    EXPECT_LE(credited, 50);
    EXPECT_FALSE(chestLive());
    h->tap("dailyCnRewardUI");  // closed again: nothing more
    h->seconds(0.6);
    EXPECT_EQ(store().getCurrentCoins() - before, credited);
}

// From an hour up the text has hours and two-digit minutes, below that minutes and seconds, below
// a minute seconds alone. Remainders are cut, not rounded: 4 h 5 min 59 s gives "4H 05min" and
// 59.5 gives "59 s".
TEST_F(TimedRewardsTest, CountdownTexts) {
    EXPECT_EQ(dailyReward::countdownText(45 * 60), "45 min 0 s");
    EXPECT_EQ(dailyReward::countdownText(2 * 3600 + 3 * 60), "2H 03min");
    EXPECT_EQ(dailyReward::countdownText(4 * 3600 + 5 * 60 + 59), "4H 05min");
    EXPECT_EQ(dailyReward::countdownText(59.5), "59 s");
}

// The text shows no seconds from an hour up, so a five-second refresh is enough there. Of the
// 16200 s period, 13500 s pass here and leave 2700 s.
TEST_F(TimedRewardsTest, TheCountdownRefreshesEverySecondBelowAnHour) {
    open();
    const auto in = h->enter();
    auto* daily = h->component<dailyReward>("dailyReward");
    EXPECT_TRUE(daily->runOnFiveSec);
    move(4 * 3600 - 15 * 60);  // 45 min left
    EXPECT_TRUE(daily->runOnOneSec);
    EXPECT_FALSE(daily->runOnFiveSec);
}

TEST_F(TimedRewardsTest, CoinAmountsFollowTheRank) {
    open();
    const auto in = h->enter();
    const std::pair<int, int> expected[] = {{20, 50}, {60, 120}, {120, 210}, {200, 320}, {300, 450}, {420, 600}};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(clock().GetMinMaxReward(r), expected[r]) << r;
    EXPECT_EQ(clock().GetMinMaxReward(99), expected[5]);  // a damaged rank stays within the table
    // Rank 2 selects the third pair, 120 to 210. The draws check that no amount leaves the range,
    // not that both ends come up.
    h->prefs().setInt("rkcoef", 2);
    for (int i = 0; i < 50; ++i) {
        const int coins = clock().GetRandomReward();
        EXPECT_GE(coins, 120);
        EXPECT_LE(coins, 210);
    }
}

TEST_F(TimedRewardsTest, TheMpGiftComesOncePerCalendarDay) {
    open(DateTime::fromCivil(2024, 1, 3, 23, 59));
    const auto in = h->enter();
    ASSERT_TRUE(mpShown());  // no time stored: available
    const int before = store().getCurrentMP();
    h->tap("dailyMpRewardUI");
    h->seconds(0.6);
    EXPECT_EQ(store().getCurrentMP() - before, 2);
    // Due one second after midnight, though the gift was taken barely a minute earlier: the
    // calendar day counts, not 24 hours.
    EXPECT_EQ(clock().NextRewardTimeMP(), DateTime::fromCivil(2024, 1, 4, 0, 0, 1));
    EXPECT_FALSE(mpShown());
    move(70);  // just past midnight
    EXPECT_TRUE(mpShown());
    h->tap("dailyMpRewardUI");
    h->seconds(0.6);
    // The second gift was taken about 16 s past midnight on the 4th, so this lands near 23:00 the
    // same day. The next hour crosses into the 5th.
    move(86400 - 3600);
    EXPECT_FALSE(mpShown());
    move(3600);
    EXPECT_TRUE(mpShown());
    EXPECT_EQ(store().getCurrentMP() - before, 4);
}

TEST_F(TimedRewardsTest, AClockSetBackNeitherGrantsTwiceNorLocksForEver) {
    open();
    const auto in = h->enter();
    move(5 * 3600);  // forwards: the chest opens
    h->tap("dailyCnRewardUI");
    h->seconds(0.6);
    h->tap("dailyMpRewardUI");
    h->seconds(0.6);
    move(-30 * 86400.0);  // a month back
    EXPECT_FALSE(chestLive());
    EXPECT_FALSE(mpShown());
    // The stored times are now a month ahead, yet the waits stay within one chest period and
    // within a day plus the second past midnight, 86400 + 1. That bound lets both rewards come
    // back below.
    EXPECT_LE(clock().TimeUntilNextReward(), 4.5 * 3600);
    EXPECT_LE(clock().TimeUntilNextMPReward(), 86401);
    move(4.5 * 3600);
    EXPECT_TRUE(chestLive());
    move(86400);
    EXPECT_TRUE(mpShown());
}

// Text that cannot be read as a time makes the reward available. The far future is a well-formed
// time and still makes the player wait, but no longer than a normal period.
TEST_F(TimedRewardsTest, DamagedStoredTimesReadAsASoundTime) {
    open();
    const auto in = h->enter();
    engine::WallClock& wall = h->wallClock();
    const std::string farFuture = engine::PackedDateTime::packLocalText(DateTime::fromCivil(9999, 1, 1), wall);
    const std::string farPast = engine::PackedDateTime::packLocalText(DateTime::fromCivil(1, 1, 2), wall);
    struct Case {
        std::string text;
        bool availableNow;
    };
    for (const Case& c : {Case{"garbage", true}, Case{"NaN", true}, Case{"1e400", true}, Case{"-1", true},
                          Case{farPast, true}, Case{farFuture, false}, Case{"9223372036854775807", true}}) {
        storeTime(kCoinKey, c.text);
        storeTime(kMpKey, c.text);
        // No frames are run after the write, so the answers have to come from the stored text, not
        // from a value kept since start-up.
        EXPECT_EQ(clock().CanRewardNow(), c.availableNow) << c.text;
        EXPECT_EQ(clock().CanMPRewardNow(), c.availableNow) << c.text;
        EXPECT_LE(clock().TimeUntilNextReward(), 4.5 * 3600) << c.text;
        EXPECT_LE(clock().TimeUntilNextMPReward(), 86401) << c.text;
    }
}

TEST_F(TimedRewardsTest, TheChestScheduleAndTimesSurviveARestart) {
    open();
    {
        const auto in = h->enter();
        EXPECT_EQ(h->engine().notifications().pendingCount(), 1u);
    }
    // The first start at 15:00 stored 19:30 as the due time, and this harness reads it from the
    // same folder. Had the period started anew, the chest would still be closed.
    open(DateTime::fromCivil(2024, 1, 3, 19, 31));  // 4 h 31 min later
    const auto in = h->enter();
    EXPECT_TRUE(chestLive());
    EXPECT_EQ(h->engine().notifications().pendingCount(), 0u);  // shown when due, then cleared
}

TEST_F(TimedRewardsTest, TheWeekendOfferShowsOnSaturdaysAndSundays) {
    for (int day : {5, 6, 7, 8}) {  // Friday 5 to Monday 8 January 2024
        open(DateTime::fromCivil(2024, 1, day, 10));
        const auto in = h->enter();
        EXPECT_EQ(h->get("wekendOffre").activeSelf(), day == 6 || day == 7) << day;
    }
}

TEST_F(TimedRewardsTest, WeeklyChestsOpenWithKeysOnceAWeek) {
    open(DateTime::fromCivil(2024, 1, 8, 9));  // a Monday: the week starts with 0 keys
    {
        const auto in = h->enter();
        EXPECT_TRUE(h->get("KeyRewardUI").activeSelf());
        EXPECT_EQ(store().getCurrentKeys(), 0);
        store().AddKeys(25);
    }
    open(DateTime::fromCivil(2024, 1, 10, 9));
    const auto in = h->enter();
    // The 25 keys survive a restart within the week. They are enough for the first two buttons but
    // not for the third.
    EXPECT_TRUE(h->component<engine::Button>("bt1")->interactable);
    EXPECT_TRUE(h->component<engine::Button>("bt2")->interactable);
    EXPECT_FALSE(h->component<engine::Button>("bt3")->interactable);
    auto* weekly = h->component<WeeklyRewardManager>("WeeklyRewardManager");
    EXPECT_EQ(weekly->GetMinCoinHebdoReward(0), 240);
    EXPECT_EQ(weekly->GetMaxCoinHebdoReward(0), 480);
    EXPECT_EQ(weekly->GetMinXPHebdoReward(0), 27);
    EXPECT_EQ(weekly->GetMaxXPHebdoReward(0), 40);
    const int coins = store().getCurrentCoins();
    weekly->HebdoRewardBtn(1);
    weekly->HebdoRewardBtn(1);  // a second tap is no second chest
    h->seconds(0.6);
    // 25 keys less one price of 20 leave 5, so the second call took nothing.
    EXPECT_EQ(store().getCurrentKeys(), 5);
    EXPECT_GE(store().getCurrentCoins() - coins, 480);
    EXPECT_FALSE(h->get("KeyRewardUI").activeSelf());

    // Sunday the 14th closes the week that began on Monday the 8th, so the chest already taken
    // still counts after the restart.
    open(DateTime::fromCivil(2024, 1, 14, 9));  // the same week: still hidden
    EXPECT_FALSE(h->get("KeyRewardUI").activeSelf());
    open(DateTime::fromCivil(2024, 1, 16, 9));  // the Tuesday of the next week starts it
    EXPECT_TRUE(h->get("KeyRewardUI").activeSelf());
    const auto again = h->enter();
    // The 5 keys left over do not carry into the new week.
    EXPECT_EQ(store().getCurrentKeys(), 0);
}
