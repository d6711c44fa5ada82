// The player store: the cross-checked currencies, their limits, the delayed cloud save, the
// animated changes, the test panel, ranks, the crediting of matches and the abandoned-battle
// penalty.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "progression/GameInterfaceManager.h"
#include "progression/StoreTestPanel.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "scenes/PlayerStoreDefinition.h"
#include "scenes/SceneData.h"
#include "services/GameServicesScript.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "ui/HomeManager.h"

namespace {

// Harness settings without the game's own scenes, so a test holds only the objects it creates.
// Passing the same dataDir to two harnesses lets the second read what the first saved.
test::HarnessOptions bare(const std::filesystem::path& dataDir = {}) {
    test::HarnessOptions o;
    o.registerGameScenes = false;
    o.dataDir = dataDir;
    return o;
}

// Builds a store on a new object and gives it the shipped definition's values, such as the rank
// bounds. A further call while the harness runs acts as a new start of the store over the same
// preferences; the penalty and test-button tests rely on that.
scoreManager& makeStore() {
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    PlayerStoreDefinition::load().applyTo(store);
    return store;
}

// The home screen that animated changes and the start-up penalty look for. Its experience text is
// attached by hand because no scene is loaded to do so.
HomeManager& makeHome() {
    auto& object = engine::createGameObject("HomeManager");
    auto& home = object.addComponent<HomeManager>();
    home.expBarTxt.reset(&engine::createGameObject("expBarTxt").addComponent<engine::Text>());
    return home;
}

// Member order matters: the harness must be running before makeStore() creates objects in it, and
// it is destroyed after them. The single frame in the constructor lets the store's start-up work
// finish before a test changes a balance.
struct PlayerStoreTest : ::testing::Test {
    test::Harness h{bare()};
    scoreManager& store = makeStore();
    PlayerStoreTest() { h.frame(); }
    engine::PreferencesStore& prefs() { return h.prefs(); }
};

TEST_F(PlayerStoreTest, FreshInstallReadsZeroAndChangesReadBack) {
    EXPECT_EQ(store.Coins(), 0);
    EXPECT_EQ(store.Exper(), 0);
    EXPECT_EQ(store.Mpoints(), 0);
    EXPECT_EQ(store.Keys(), 0);
    store.AddCoins(120);
    store.RemoveCoins(20);
    store.AddExper(75);
    store.RemoveExper(5);
    store.AddMPs(9);
    store.RemoveMPs(4);
    store.AddKeys(3);
    store.RemoveKeys(1);
    EXPECT_EQ(store.Coins(), 100);
    EXPECT_EQ(store.Exper(), 70);
    EXPECT_EQ(store.Mpoints(), 5);
    EXPECT_EQ(store.Keys(), 2);
    EXPECT_EQ(store.currentCoins, 100);
    // Both forms are written, the second as hexadecimal text.
    EXPECT_EQ(prefs().getString("masar"), scoreManager::inttohex(store.smaCNum * 100 + store.smaCPlu));
    store.ResetKeys();
    EXPECT_EQ(store.Keys(), 0);
    EXPECT_EQ(prefs().getInt("clef"), 0);
}

// Overdrawing has two outcomes. Coins and keys refuse the whole debit, so 50 - 51 leaves 50, while
// experience and MP stop at zero, so 30 - 31 and 2 - 200 both give 0.
TEST_F(PlayerStoreTest, RemovalsBeyondTheBalance) {
    store.AddCoins(50);
    store.AddExper(30);
    store.AddMPs(2);
    store.AddKeys(1);
    h.seconds(1.5);  // the save the credits scheduled has run
    store.RemoveCoins(51);
    EXPECT_EQ(store.Coins(), 50);
    // A refused debit changes nothing and so schedules no save. Without the wait above, the save
    // still pending from the credits would make this check fail.
    EXPECT_FALSE(store.isInvoking("SaveToCloud"));
    store.RemoveKeys(2);
    EXPECT_EQ(store.Keys(), 1);
    store.RemoveExper(31);
    store.RemoveMPs(200);
    EXPECT_EQ(store.Exper(), 0);
    EXPECT_EQ(store.Mpoints(), 0);
    // With the test panel on, an overdrawn debit empties the coins.
    store.testIsOn();
    store.RemoveCoins(51);
    EXPECT_EQ(store.Coins(), 0);
    EXPECT_EQ(prefs().getString("masar"), "0");
}

// Were the sign let through, adding -5 would be a debit and removing -5 a credit. The expected
// count of 5 is one warning for each of the five calls below.
TEST_F(PlayerStoreTest, NegativeAmountsAreRefused) {
    store.AddCoins(10);
    store.AddExper(10);
    store.AddMPs(10);
    test::LogCapture log(spdlog::level::warn);
    store.AddCoins(-5);
    store.RemoveCoins(-5);
    store.AddExper(-5);
    store.RemoveMPs(-5);
    store.AddKeys(-5);
    EXPECT_EQ(store.Coins(), 10);
    EXPECT_EQ(store.Exper(), 10);
    EXPECT_EQ(store.Mpoints(), 10);
    EXPECT_EQ(store.Keys(), 0);
    EXPECT_EQ(log.count("refused a negative amount"), 5);
}

// Values near the int limits saturate at the largest value both forms hold: they never wrap,
// so the forms keep agreeing and MP can never be granted by an overflow.
TEST_F(PlayerStoreTest, HugeAmountsSaturateWithoutWrapping) {
    // The first call saturates from zero; the second adds to a balance already at the cap, where a
    // plain int sum would overflow.
    store.AddCoins(INT_MAX);
    store.AddCoins(INT_MAX);
    EXPECT_EQ(store.Coins(), store.coinsCap());
    EXPECT_GT(store.coinsCap(), 100'000'000);
    // The cap lies below INT_MAX, so this is an overdrawn debit and is refused, leaving the coins
    // at the cap. The same call on experience further down empties it instead.
    store.RemoveCoins(INT_MAX);
    EXPECT_EQ(store.Coins(), store.coinsCap());
    store.AddExper(INT_MAX);
    EXPECT_EQ(store.Exper(), store.experCap());
    store.RemoveExper(INT_MAX);
    EXPECT_EQ(store.Exper(), 0);
    // MP is still empty here. A negative balance this large could wrap to a positive number once
    // multiplied into its stored form, so the debit has to stop at zero first.
    store.RemoveMPs(INT_MAX);
    EXPECT_EQ(store.Mpoints(), 0);
    store.AddMPs(INT_MAX);
    EXPECT_EQ(store.Mpoints(), store.mpCap());
    store.AddKeys(INT_MAX);
    store.AddKeys(1);
    EXPECT_EQ(store.Keys(), store.keysCap());
}

// Text is upper case without padding, and negative values are written as their 32-bit two's
// complement, so -1 becomes FFFFFFFF. Reading also accepts lower case.
TEST(PlayerStoreHex, WritesAndReadsThirtyTwoBitText) {
    EXPECT_EQ(scoreManager::inttohex(255), "FF");
    EXPECT_EQ(scoreManager::inttohex(0), "0");
    EXPECT_EQ(scoreManager::inttohex(-1), "FFFFFFFF");
    EXPECT_EQ(scoreManager::inttohex(INT_MIN), "80000000");
    for (const int v : {0, 1, 255, 4096, INT_MAX, -1, INT_MIN})
        EXPECT_EQ(scoreManager::hextoint(scoreManager::inttohex(v)), v);
    EXPECT_EQ(scoreManager::hextoint(""), 0);
    EXPECT_EQ(scoreManager::hextoint("ff"), 255);
    // Signs, leading spaces and an 0x prefix are accepted by the standard library's number
    // parsers, so reading must reject them itself. The nine digits are valid hexadecimal but do
    // not fit in 32 bits.
    for (const char* bad : {"XYZ", "-1", "123456789", " 1", "0x10"}) EXPECT_EQ(scoreManager::hextoint(bad), 0) << bad;
}

// Keys edited by hand outside the game read as zero (coins, experience) or as the smaller reading
// (MP); the next change writes both forms afresh.
TEST_F(PlayerStoreTest, TamperedKeysReadAsTheCrossCheckSays) {
    // One way of damaging the preferences, with the balances expected afterwards. The store is
    // passed too because some cases need its multipliers and offsets to build a well-formed but
    // different value.
    struct Case {
        const char* name;
        std::function<void(engine::PreferencesStore&, const scoreManager&)> tamper;
        int coins, exper, mp;
    };
    // Balances are 30 coins, 40 experience and 12 MP before the damage. A case touches the keys of
    // one currency only, so the other two must still read their full amounts: "tune" and "masar"
    // hold coins, "khobr" and "xprc" experience, "mspo" and "mohem" MP.
    const std::vector<Case> cases = {
        {"tune alone raised", [](auto& p, auto&) { p.setInt("tune", p.getInt("tune") + 7 * 1000); }, 0, 40, 12},
        {"masar not hexadecimal", [](auto& p, auto&) { p.setString("masar", "GG12"); }, 0, 40, 12},
        {"masar stored as an int", [](auto& p, auto&) { p.setInt("masar", 5); }, 0, 40, 12},
        {"masar with extra digits", [](auto& p, auto&) { p.setString("masar", "1" + p.getString("masar") + "00"); }, 0,
         40, 12},
        {"khobr deleted", [](auto& p, auto&) { p.deleteKey("khobr"); }, 30, 0, 12},
        {"xprc negative", [](auto& p, auto&) { p.setInt("xprc", INT_MIN); }, 30, 0, 12},
        {"mp forms read 7 and 5",
         [](auto& p, const scoreManager& s) {
             // Both values are properly encoded, each with its own multiplier and offset, so they
             // decode cleanly to 7 and 5. Neither looks damaged alone; they merely disagree, and
             // the smaller wins.
             p.setInt("mspo", s.magMNum * 7 + s.magMPlu);
             p.setInt("mohem", s.smaMNum * 5 + s.smaMPlu);
         },
         30, 40, 5},
        {"mp form below zero", [](auto& p, auto&) { p.setInt("mohem", INT_MIN); }, 30, 40, 0},
        {"mp forms at the int limit",
         [](auto& p, auto&) {
             // The forms use different multipliers, so the same INT_MAX can decode to two amounts.
             // The expected value undoes each form, (value - offset) / multiplier, and takes the
             // smaller.
             p.setInt("mspo", INT_MAX);
             p.setInt("mohem", INT_MAX);
         },
         30, 40, std::min((INT_MAX - store.magMPlu) / store.magMNum, (INT_MAX - store.smaMPlu) / store.smaMNum)},
    };
    for (const Case& c : cases) {
        // One store serves all the cases: balances are read from the preferences, so emptying them
        // returns it to zero and the credits below give exactly 30, 40 and 12.
        prefs().deleteAll();
        store.AddCoins(30);
        store.AddExper(40);
        store.AddMPs(12);
        c.tamper(prefs(), store);
        EXPECT_EQ(store.Coins(), c.coins) << c.name;
        EXPECT_EQ(store.Exper(), c.exper) << c.name;
        EXPECT_EQ(store.Mpoints(), c.mp) << c.name;
    }
    // Only one coin form is overwritten, so the two disagree and the balance reads 0. The credit
    // then starts from that 0, giving 8, and brings both forms back into agreement.
    prefs().setInt("tune", 123456);
    ASSERT_EQ(store.Coins(), 0);
    store.AddCoins(8);
    EXPECT_EQ(store.Coins(), 8);
}

// The inner braces destroy the first harness before the second opens the same folder, so the
// second store can get its balances only from disk.
TEST(PlayerStorePersistence, CurrenciesSurviveARestart) {
    test::TempFolder folder("kw-store");
    {
        test::Harness first{bare(folder.path())};
        scoreManager& store = makeStore();
        store.AddCoins(1234);
        store.AddExper(567);
        store.AddMPs(89);
        store.AddKeys(4);
    }
    test::Harness second{bare(folder.path())};
    scoreManager& store = makeStore();
    EXPECT_EQ(store.Coins(), 1234);
    EXPECT_EQ(store.Exper(), 567);
    EXPECT_EQ(store.Mpoints(), 89);
    EXPECT_EQ(store.Keys(), 4);
}

TEST_F(PlayerStoreTest, ABurstOfChangesGivesOneCloudSaveASecondAfterTheLast) {
    prefs().setInt(GameServicesScript::kSignInKey, 0);  // signed out earlier: no sign-in at start
    auto& services = engine::createGameObject("GameServices").addComponent<GameServicesScript>();
    services.isAuthed = true;
    test::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        store.AddCoins(1);
        h.seconds(0.2);
    }
    h.seconds(0.7);
    EXPECT_EQ(log.count("Saving progress to the cloud"), 0);
    h.seconds(0.2);
    EXPECT_EQ(log.count("Saving progress to the cloud"), 1);
    store.AddKeys(1);  // keys schedule nothing
    h.seconds(2);
    EXPECT_EQ(log.count("Saving progress to the cloud"), 1);

    // The change itself still goes through when signed out; only the cloud save is skipped.
    services.isAuthed = false;
    store.AddExper(1);
    h.seconds(2);
    EXPECT_EQ(log.count("Saving progress to the cloud"), 1);
}

TEST_F(PlayerStoreTest, AnimatedChangesNeedTheHomeScreen) {
    // No home screen exists yet, so the credit is dropped altogether, not merely left without
    // animation.
    store.animAdd(50, "coin");
    EXPECT_EQ(store.Coins(), 0);
    HomeManager& home = makeHome();
    store.AddExper(100);
    store.animRem(30, "expr");
    h.seconds(1);  // the display counts down
    // 100 - 30 leaves 70, shown against 499, the last experience value of rank 0.
    EXPECT_EQ(home.expBarTxt->text, "70/499");
    EXPECT_EQ(store.Exper(), 70);
    store.animAdd(50, "coin");
    store.animAdd(6, "mp");
    store.animAdd(5, "gems");
    // No frame has run since the calls, so the balances change at once and only the display takes
    // time. The unknown kind "gems" alters neither of them.
    EXPECT_EQ(store.Coins(), 50);
    EXPECT_EQ(store.Mpoints(), 6);
}

TEST_F(PlayerStoreTest, TestPanelIsHiddenUntilTurnedOnAndItsButtonsWork) {
    makeHome();
    h.frame();
    // Hidden means absent: the panel component is created only once the test mode is turned on.
    // Turning it off later disables the component and keeps it, as the end of this test checks.
    EXPECT_EQ(store.getComponent<StoreTestPanel>(), nullptr);
    store.testIsOn();
    h.frame();
    auto* panel = store.getComponent<StoreTestPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->items().size(), 17u);
    // Panel positions and font sizes are given in layout units; this factor turns them into pixels
    // on a screen 1920 wide.
    const float scale = 1920.0f / StoreTestPanel::kLayoutWidth;
    const auto& plus50 = panel->items()[2];
    EXPECT_EQ(plus50.label, "coins +50");
    EXPECT_FLOAT_EQ(plus50.rect.x, 530 * scale);
    EXPECT_FLOAT_EQ(plus50.rect.h, 40 * scale);
    EXPECT_FLOAT_EQ(plus50.fontSize, 13 * scale);
    h.tapScreen({plus50.rect.x + 5, plus50.rect.y + 5});
    EXPECT_EQ(store.Coins(), 50);
    store.testIsOn();
    h.frame();
    EXPECT_FALSE(panel->enabled());
}

// ---- ranks ----

TEST_F(PlayerStoreTest, RankEdges) {
    // Pairs of experience and rank, taken on both sides of the steps at 500, 2000, 10000 and
    // 20000. The step into rank 3, at 5000, is covered by getMinRank(3) below.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0},    {499, 0},   {500, 1},   {1999, 1},  {2000, 2},
        {9999, 3}, {10000, 4}, {19999, 4}, {20000, 5}, {store.experCap(), 5}};
    for (const auto& [exper, rank] : cases) {
        prefs().deleteAll();
        store.AddExper(exper);
        EXPECT_EQ(store.getRankCoef(), rank) << exper;
        // Asking for the rank also stores it. The default of -1 tells a missing key from a stored
        // rank 0.
        EXPECT_EQ(prefs().getInt("rkcoef", -1), rank) << exper;
    }
    EXPECT_EQ(store.getMinRank(3), 5000);
    EXPECT_EQ(store.getMaxRank(3), 9999);
    // Ranks outside the table are clamped: 9 is treated as 5, and -1 as 0.
    EXPECT_EQ(store.getMaxRank(9), store.getMaxRank(5));
    EXPECT_EQ(store.getMinRank(-1), 0);

    // Bounds set by hand: overlapping ranges give the lowest match, a gap or above the top rank 0.
    store.expMinVal = {0, 10, 10, 40, 60, 80};
    store.expMaxVal = {9, 30, 30, 50, 70, 90};
    // 20 fits ranks 1 and 2 and takes the lower; 35 falls between 30 and 40, and 95 lies above 90,
    // so both give 0; 85 shows that the top range still matches.
    for (const auto& [exper, rank] : std::vector<std::pair<int, int>>{{20, 1}, {35, 0}, {95, 0}, {85, 5}}) {
        prefs().deleteAll();
        store.AddExper(exper);
        EXPECT_EQ(store.getRankCoef(), rank) << exper;
    }
}

TEST(PlayerStoreDefinitionTest, BoundsMustBeSixIncreasingRangesFromZero) {
    // Only the bounds vary between calls; the display limit stays valid, so a rejection can come
    // only from the bounds.
    const auto parse = [](const std::string& mins, const std::string& maxs) {
        return scenedata::parseText<PlayerStoreDefinition>(
            R"({"expMinVal": )" + mins + R"(, "expMaxVal": )" + maxs + R"(, "expMaxDisplay": 100})", "store.json");
    };
    EXPECT_NO_THROW(parse("[0, 10, 20, 30, 40, 50]", "[9, 19, 29, 39, 49, 99]"));
    // In order: five ranges instead of six, a first minimum other than 0, a last range that ends
    // (45) before it starts (50), and a minimum of 19 equal to the previous maximum, which makes
    // two ranges overlap.
    for (const auto& [mins, maxs] :
         std::vector<std::pair<std::string, std::string>>{{"[0, 10, 20, 30, 40]", "[9, 19, 29, 39, 49]"},
                                                          {"[1, 10, 20, 30, 40, 50]", "[9, 19, 29, 39, 49, 99]"},
                                                          {"[0, 10, 20, 30, 40, 50]", "[9, 19, 29, 39, 49, 45]"},
                                                          {"[0, 10, 19, 30, 40, 50]", "[9, 19, 29, 39, 49, 99]"}})
        EXPECT_THROW(parse(mins, maxs), scenedata::SceneDataError) << mins << " " << maxs;
}

TEST_F(PlayerStoreTest, LoseAmountByMode) {
    // With the shipped values the loss is 20 in all three of these modes. The values set next
    // differ, so the later results show which one was used.
    EXPECT_EQ(store.loseAmount("IA", 0), 20);
    EXPECT_EQ(store.loseAmount("IA", 2), 20);
    EXPECT_EQ(store.loseAmount("HUM", 0), 20);
    store.cEasyLose = 3;
    store.cMultiplayerLose = 7;
    store.XpLoseVal = -1.5f;
    EXPECT_EQ(store.loseAmount("IA", 0), 8);    // 2 x trunc(-4.5)
    EXPECT_EQ(store.loseAmount("IA", 5), 30);   // hard points: 2 x trunc(-15)
    EXPECT_EQ(store.loseAmount("HUM", 0), 20);  // 2 x trunc(-10.5)
    // The product is far outside the int range, where converting a float to int is undefined in
    // C++. The amount must be bounded first and stay positive, or a loss could turn into a gain.
    store.XpLoseVal = -1e30f;
    EXPECT_GT(store.loseAmount("HUM", 0), 0);
}

// ---- match results ----

struct MatchCase {
    const char* name;
    bool won;
    int destroyed;
    const char* humanIA;
    bool local;
    int level;
    // Net changes to the balances, so a lost match can have negative experience.
    int exper, coins, keys;  // credited
    // The same credit as the result screen shows it, split into the part for the result and the
    // "ud" part for destroyed units.
    int shownXp, shownUdXp, shownTune, shownUdTune;
    const char* countedKey;
};

struct MatchResultTest : PlayerStoreTest {
    GameInterfaceManager& screen =
        engine::createGameObject("GameInterfaceManager").addComponent<GameInterfaceManager>();
    // High enough that losing 20 does not reach the stop at zero, which would hide the true
    // change.
    static constexpr int kStart = 1000;
};

TEST_F(MatchResultTest, CreditsByModeLevelResultAndDestroyedUnits) {
    // Hard win with 7 units: 40 + 7 x 3 = 61 experience and 100 + 7 x 30 = 310 coins. A loss still
    // pays for units, so the online one gives -20 + 3 = -17. The unknown level 7 pays units at the
    // hard rate but nothing for winning. Local matches ignore units: a win gives 1 and 1, a loss
    // nothing.
    const std::vector<MatchCase> cases = {
        {"easy win", true, 5, "IA", false, 0, 7, 46, 1, 4, 3, 10, 36, "vctr"},
        {"normal win", true, 3, "IA", false, 1, 24, 94, 2, 20, 4, 50, 44, "vctr"},
        {"hard win", true, 7, "IA", false, 2, 61, 310, 3, 40, 21, 100, 210, "vctr"},
        {"easy loss", false, 3, "IA", false, 0, -18, 22, 0, -20, 2, 0, 22, "dfts"},
        {"hard loss", false, 0, "IA", false, 2, -20, 0, 0, -20, 0, 0, 0, "dfts"},
        {"unknown level win", true, 4, "IA", false, 7, 12, 120, 0, 0, 12, 0, 120, "vctr"},
        {"online win", true, 6, "HUM", false, 0, 58, 280, 5, 40, 18, 100, 180, "vctrom"},
        {"online loss", false, 1, "HUM", false, 0, -17, 30, 0, -20, 3, 0, 30, "dftsom"},
        {"local win", true, 6, "HUM", true, 0, 1, 1, 0, 1, 0, 1, 0, "vctrlm"},
        {"local loss", false, 6, "HUM", true, 0, 0, 0, 0, 0, 0, 0, 0, "dftslm"},
    };
    for (const MatchCase& c : cases) {
        prefs().deleteAll();
        store.AddExper(kStart);
        store.AddCoins(kStart);
        // A store credits one match only, so the mark is cleared by hand to let the same store
        // take the next case.
        store.estDejaPasse = false;
        PersistentManagerScript::get().IA_Level = c.level;
        store.winLose(c.won, c.destroyed, c.humanIA, c.local);
        EXPECT_EQ(store.Exper(), kStart + c.exper) << c.name;
        EXPECT_EQ(store.Coins(), kStart + c.coins) << c.name;
        EXPECT_EQ(store.Keys(), c.keys) << c.name;
        EXPECT_EQ(prefs().getInt(c.countedKey), 1) << c.name;
        EXPECT_EQ(screen.xprc, c.shownXp) << c.name;
        EXPECT_EQ(screen.ud_xprc, c.shownUdXp) << c.name;
        EXPECT_EQ(screen.tune, c.shownTune) << c.name;
        EXPECT_EQ(screen.ud_tune, c.shownUdTune) << c.name;
        EXPECT_EQ(screen.clefs, c.keys) << c.name;
        EXPECT_EQ(screen.nbrDestroyedUnit, c.destroyed) << c.name;
        EXPECT_EQ(screen.multiPlayerGame, std::string(c.humanIA) == "HUM") << c.name;
        // The shown parts add up to what was credited.
        EXPECT_EQ(screen.xprc + screen.ud_xprc, c.exper) << c.name;
        EXPECT_EQ(screen.tune + screen.ud_tune, c.coins) << c.name;
    }
}

TEST_F(MatchResultTest, RecordsTheStateBeforeAndCreditsOnceInOneSave) {
    store.AddExper(480);
    store.AddCoins(70);
    prefs().setInt("kwHQbEG", 1);
    PersistentManagerScript::get().IA_Level = 2;
    int saves = 0;
    // The hook runs during a save with the number of entries written so far, so a call with 0
    // marks the start of one save. Returning false lets the write go on.
    prefs().setWriteFaultForTesting([&saves](std::size_t written) {
        if (written == 0) ++saves;
        return false;
    });
    store.winLose(true, 6, "IA", false);
    EXPECT_EQ(saves, 1);
    store.winLose(true, 6, "IA", false);
    EXPECT_EQ(saves, 1);
    // The hook refers to a local counter, while the preferences outlive this function, so it must
    // be removed before the test returns.
    prefs().setWriteFaultForTesting(nullptr);
    const PersistentManagerScript& record = PersistentManagerScript::get();
    // The record keeps the values from before the credit: 480 is still rank 0. The credit adds 40
    // + 6 x 3 = 58, and the resulting 538 passes 500, hence rank 1 below.
    EXPECT_EQ(record.animExpr, 480);
    EXPECT_EQ(record.animCoin, 70);
    EXPECT_EQ(record.animRankCoef, 0);
    EXPECT_EQ(store.Exper(), 480 + 58);
    EXPECT_EQ(store.getRankCoef(), 1);
    EXPECT_EQ(prefs().getInt("vctr"), 1);
    // Finishing the match clears the battle mark. Left at 1, it would make the next start on the
    // home screen charge the abandoned-battle penalty.
    EXPECT_EQ(prefs().getInt("kwHQbEG"), 0);
}

// A save that fails part way (a crash, a full disk) leaves the whole credit off the disk.
TEST(PlayerStoreCrash, AFailedCreditLeavesNothingHalfWritten) {
    test::TempFolder folder("kw-store-crash");
    const std::string path = (folder.path() / "prefs.sqlite").string();
    {
        test::Harness h{bare(folder.path())};
        scoreManager& store = makeStore();
        store.AddExper(100);
        store.AddCoins(100);
        // Fails once three entries are written, so the credit is already partly through when the
        // save breaks off.
        h.prefs().setWriteFaultForTesting([](std::size_t written) { return written == 3; });
        store.winLose(true, 6, "HUM", false);
        EXPECT_EQ(store.Exper(), 158);  // in memory
        auto onDisk = engine::PreferencesStore::open(path);
        EXPECT_EQ(onDisk->getInt("vctrom"), 0);
        // An online win with 6 units pays 100 + 6 x 30 = 280 coins. Taking 280 multiplier steps
        // off the value in memory gives the stored form from before the match, as the offset is
        // the same in both.
        EXPECT_EQ(onDisk->getInt("tune"), h.prefs().getInt("tune") - store.magCNum * 280);
        // The fault is lifted while the harness still exists, so the credit held in memory can
        // reach the disk.
        h.prefs().setWriteFaultForTesting(nullptr);
    }
    auto onDisk = engine::PreferencesStore::open(path);
    EXPECT_EQ(onDisk->getInt("vctrom"), 1);  // written whole at the next save
}

TEST_F(MatchResultTest, TestButtonsCreditAndNameTheWinner) {
    store.AddExper(100);
    store.testWin("online");
    EXPECT_EQ(prefs().getInt("vctrom"), 1);
    EXPECT_EQ(prefs().getString("lastWinner"), "Player1");
    EXPECT_EQ(store.Keys(), 5);
    // The first store has already credited its match, so the loss needs a new one.
    scoreManager& next = makeStore();
    next.testLose("local");
    EXPECT_EQ(prefs().getInt("dftslm"), 1);
    EXPECT_EQ(prefs().getString("lastWinner"), "oppoPlayer");
}

// ---- abandoned battle ----

struct PenaltyCase {
    const char* name;
    int level;
    bool home;
    int experAfter;
};

TEST(PlayerStorePenalty, ChargedAtStartWhereTheHomeScreenIs) {
    // The home cases lose 20 from 100 whatever the level. Without a home screen nothing is
    // charged, yet the marks are cleared all the same, so the penalty is not kept for a later
    // start.
    const std::vector<PenaltyCase> cases = {
        {"hard, home", 2, true, 80},
        {"online, home", scoreManager::kOnlineBattleLevel, true, 80},
        {"easy, home", 0, true, 80},
        {"hard, no home", 2, false, 100},
    };
    for (const PenaltyCase& c : cases) {
        test::Harness h{bare()};
        if (c.home) makeHome();
        scoreManager& first = makeStore();
        first.AddExper(100);
        // Set as an interrupted battle would leave them; the store made next finds them when it
        // starts.
        h.prefs().setInt("kwHQbEG", 1);
        h.prefs().setInt("kwHQbEGLvl", c.level);
        makeStore();
        h.frame();
        // Read through Instance because more than one store has been created by now.
        EXPECT_EQ(scoreManager::Instance->Exper(), c.experAfter) << c.name;
        EXPECT_EQ(h.prefInt("kwHQbEG"), 0) << c.name;
        EXPECT_EQ(h.prefInt("kwHQbEGLvl"), 0) << c.name;
        // A further start finds the marks at 0 and takes nothing more.
        makeStore();
        h.frame();
        EXPECT_EQ(scoreManager::Instance->Exper(), c.experAfter) << c.name << ": charged once";
    }
}

}  // namespace
