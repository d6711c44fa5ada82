// The reward panel's five sequences and the home's reward buttons, as built for the home screen:
// what each chest shows and credits, closing early, one sequence at a time, and, with the device
// clock moved, the coin chest, the MP gift, the weekly chests and the weekend offer through taps,
// laid out in windows of every shape.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/scoreManager.h"
#include "scenes/HomeRewards.h"
#include "scenes/PlayerStoreDefinition.h"
#include "scenes/RewardsDefinition.h"
#include "scenes/SceneData.h"
#include "scenes/SceneKit.h"
#include "services/DailyRewardManager.h"
#include "services/RewardController.h"
#include "services/WeeklyRewardManager.h"
#include "support/Harness.h"
#include "support/TempFolder.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogHebdo.h"

using engine::DateTime;
using engine::Vec2;

namespace {

// Everything the panel may show over its backdrop.
const std::vector<std::string> kPanelParts{"sunburst", "coffreVert", "coffreMarron", "coffreBleu", "coffreArgent",
                                           "coffreOr", "blocTexte1", "blocTexte2",   "blocTexte3", "blocTexte4",
                                           "coinsUI",  "MpUI",       "coinsUI2",     "xpUI2",      "MpUI2"};
const std::vector<std::string> kSlots{"coinChestSlot", "dailyMpRewardUI", "KeyRewardUI", "wekendOffre"};

// The home as far as the rewards need it: the canvas, the home's counters and the player store.
void buildHome(engine::Scene&) {
    engine::GameObject& canvas = kit::canvas("MenuCanvas", 0);
    auto& home = engine::createGameObject("HomeManager").addComponent<HomeManager>();
    home.tunBarTxt.reset(&kit::label(canvas, "tunBarTxt", {}, "", 40));
    home.expBarTxt.reset(&kit::label(canvas, "expBarTxt", {}, "", 40));
    home.mpBarTxt.reset(&kit::label(canvas, "mpBarTxt", {}, "", 40));
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    PlayerStoreDefinition::load().applyTo(store);
    addHomeRewards(canvas);
    engine::createGameObject("DialogHebdo", &canvas).addComponent<DialogHebdo>();
}

struct Amounts {
    int coins = 0, xp = 0, mp = 0;
    bool operator==(const Amounts&) const = default;
};

void PrintTo(const Amounts& a, std::ostream* os) { *os << a.coins << " coins, " << a.xp << " xp, " << a.mp << " mp"; }

struct RewardHome : ::testing::Test {
    test::TempFolder folder{"kw-reward-panel"};
    std::unique_ptr<test::Harness> h;

    // A Wednesday afternoon unless said.
    void open(DateTime local = DateTime::fromCivil(2024, 1, 3, 15), Vec2 screen = {1280, 720}) {
        h.reset();
        test::HarnessOptions o;
        o.registerGameScenes = false;
        o.dataDir = folder.path();
        o.screen = screen;
        h = std::make_unique<test::Harness>(o);
        h->wallClock().setLocal(local);
        h->registerScene("RewardHome", buildHome);
        ASSERT_TRUE(h->loadScene("RewardHome"));
        h->seconds(0.2);
    }
    scoreManager& store() { return *scoreManager::Instance; }
    RewardController& panel() { return *h->component<RewardController>("rewardedUI"); }
    bool shown(const std::string& name) { return h->get(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return h->component<engine::Text>(name)->text; }
    std::string sprite(const std::string& name) { return h->component<engine::Image>(name)->sprite.name; }
    Amounts held() { return {store().getCurrentCoins(), store().getCurrentExper(), store().getCurrentMP()}; }
    Amounts since(const Amounts& before) {
        const Amounts now = held();
        return {now.coins - before.coins, now.xp - before.xp, now.mp - before.mp};
    }
    std::set<std::string> shownParts() {
        std::set<std::string> parts;
        for (const std::string& name : kPanelParts)
            if (shown(name)) parts.insert(name);
        return parts;
    }
    // The panel shown as the timed rewards show it, then one of its starts.
    void start(const std::function<void(RewardController&)>& begin) {
        h->get("rewardedUI").setActive(true);
        begin(panel());
    }
    bool interactable(const std::string& button) { return h->component<engine::Button>(button)->isInteractable(); }
    void move(double seconds) {
        h->wallClock().advance(seconds);
        h->seconds(5.1);
    }
    engine::Rect rectOf(const std::string& name) {
        return h->get(name).getComponent<engine::RectTransform>()->screenRect();
    }
};

struct Sequence {
    const char* what;
    std::function<void(RewardController&)> begin;
    const char* chest;
    std::set<std::string> amounts;  // the displays and blocks shown once the amounts are up
    std::vector<std::pair<std::string, std::string>> texts;
    Amounts credit;
};

const std::vector<Sequence> kSequences{
    {"coins",
     [](RewardController& c) { c.StartCoinReward(50); },
     "coffreVert",
     {"blocTexte1", "coinsUI"},
     {{"rewardTxt", "+50"}},
     {50, 0, 0}},
    {"mp",
     [](RewardController& c) { c.StartMPReward(2); },
     "coffreMarron",
     {"blocTexte1", "MpUI"},
     {{"rewardTxt", "+2"}},
     {0, 0, 2}},
    {"blue",
     [](RewardController& c) { c.StartKeyRewardC1(260); },
     "coffreBleu",
     {"blocTexte1", "coinsUI"},
     {{"rewardTxt", "+260"}},
     {260, 0, 0}},
    {"silver",
     [](RewardController& c) { c.StartKeyRewardC2(300, 40); },
     "coffreArgent",
     {"blocTexte2", "blocTexte3", "coinsUI2", "xpUI2"},
     {{"rewardTxt", "+300"}, {"rewardTxt2", "+300"}, {"rewardTxt3", "+40"}},
     {300, 40, 0}},
    {"gold",
     [](RewardController& c) { c.StartKeyRewardC3(900, 80, 5); },
     "coffreOr",
     {"blocTexte2", "blocTexte3", "blocTexte4", "coinsUI2", "xpUI2", "MpUI2"},
     {{"rewardTxt", "+900"}, {"rewardTxt2", "+900"}, {"rewardTxt3", "+80"}, {"rewardTxt4", "+5"}},
     {900, 80, 5}},
};

}  // namespace

// Each start credits at once, shows its chest at 0.05 s (closed, then open) and its amounts at
// 1.05 s, and nothing of another sequence.
TEST_F(RewardHome, EachChestShowsItsPictureThenItsAmountsAndCreditsAtOnce) {
    open();
    const auto in = h->enter();
    for (const Sequence& s : kSequences) {
        SCOPED_TRACE(s.what);
        panel().exitReward();
        const Amounts before = held();
        start(s.begin);
        EXPECT_EQ(since(before), s.credit);
        EXPECT_EQ(shownParts(), std::set<std::string>{"sunburst"});
        h->seconds(0.1);
        EXPECT_EQ(shownParts(), (std::set<std::string>{"sunburst", s.chest}));
        EXPECT_EQ(sprite(s.chest).find("_open"), std::string::npos);
        h->seconds(1.0);
        std::set<std::string> expected = s.amounts;
        expected.insert({"sunburst", s.chest});
        EXPECT_EQ(shownParts(), expected);
        EXPECT_NE(sprite(s.chest).find("_open"), std::string::npos);
        for (const auto& [label, shownText] : s.texts) EXPECT_EQ(text(label), shownText) << label;
        // The home's counters show the new totals.
        EXPECT_EQ(text("tunBarTxt"), std::to_string(held().coins));
        if (s.credit.mp > 0) {
            EXPECT_EQ(text("mpBarTxt"), std::to_string(held().mp));
        }
    }
}

// Closing at once, by the button or the back key, hides everything for good and keeps the credit.
TEST_F(RewardHome, ClosingEarlyHidesEverythingAndKeepsTheCredit) {
    open();
    const auto in = h->enter();
    const Amounts before = held();
    start([](RewardController& c) { c.StartKeyRewardC3(900, 80, 5); });
    h->tap("KeyRewardUI");  // the panel takes the taps meant for the home under it
    EXPECT_FALSE(shown("hebdoRewardUI"));
    panel().exitReward();
    h->seconds(2);
    EXPECT_FALSE(shown("rewardedUI"));
    EXPECT_TRUE(shownParts().empty());
    EXPECT_EQ(since(before), (Amounts{900, 80, 5}));

    start([](RewardController& c) { c.StartKeyRewardC2(300, 40); });
    h->seconds(0.5);
    h->tap("closeReward");
    EXPECT_FALSE(shown("rewardedUI"));
    start([](RewardController& c) { c.StartCoinReward(20); });
    h->seconds(0.5);
    h->pressKey(engine::Key::Back);
    h->seconds(2);
    EXPECT_FALSE(shown("rewardedUI"));
    h->get("rewardedUI").setActive(true);  // shown again: nothing left over from the closed ones
    EXPECT_TRUE(shownParts().empty());
}

// A second sequence started while the first still has steps to show replaces it: one chest.
TEST_F(RewardHome, ALaterSequenceReplacesOneStillOpening) {
    open();
    const auto in = h->enter();
    start([](RewardController& c) { c.StartCoinReward(40); });
    h->seconds(0.5);
    start([](RewardController& c) { c.StartMPReward(2); });
    h->seconds(0.7);  // past the coin sequence's amounts, before the MP's
    EXPECT_EQ(shownParts(), (std::set<std::string>{"sunburst", "coffreMarron"}));
    h->seconds(1);
    EXPECT_EQ(shownParts(), (std::set<std::string>{"sunburst", "coffreMarron", "blocTexte1", "MpUI"}));
    EXPECT_EQ(text("rewardTxt"), "+2");
}

TEST_F(RewardHome, TheCoinChestCountsDownThenOpensTheGreenChest) {
    open();
    const auto in = h->enter();
    move(4 * 3600 + 29 * 60 - 5.1);
    EXPECT_EQ(text("rewardText"), "1 min 0 s");
    EXPECT_TRUE(shown("HiddenBtn"));
    EXPECT_FALSE(shown("openTxt1"));
    EXPECT_FALSE(interactable("dailyCnRewardUI"));
    h->tap("dailyCnRewardUI");
    h->seconds(1);
    EXPECT_FALSE(shown("rewardedUI"));

    move(2 * 60);  // 4 h 31 min
    EXPECT_FALSE(shown("HiddenBtn"));
    EXPECT_TRUE(shown("openTxt1"));
    EXPECT_EQ(text("rewardText"), "");
    const Amounts before = held();
    h->tap("dailyCnRewardUI");
    h->seconds(0.6);
    EXPECT_TRUE(shown("rewardedUI"));
    const int coins = since(before).coins;
    EXPECT_GE(coins, 20);
    EXPECT_LE(coins, 50);
    h->seconds(1.1);
    EXPECT_EQ(text("tunBarTxt"), std::to_string(held().coins)) << "the home's counter has run up";
    EXPECT_TRUE(shown("coffreVert"));
    EXPECT_EQ(text("rewardTxt"), "+" + std::to_string(coins));
    EXPECT_TRUE(shown("HiddenBtn"));                                           // closed again for the next period
    EXPECT_FLOAT_EQ(h->get("dailyCnRewardUI").transform().localScale().x, 1);  // no longer pulsing
    EXPECT_EQ(text("rewardText"), "4H 29min");
}

// Taken, the gift leaves the column and the weekly chests move up into its place; it is back the
// next calendar day.
TEST_F(RewardHome, TheMpGiftComesBackTheNextCalendarDay) {
    open(DateTime::fromCivil(2024, 1, 3, 23, 50));
    const auto in = h->enter();
    ASSERT_TRUE(shown("dailyMpRewardUI"));
    const engine::Rect giftPlace = rectOf("dailyMpRewardUI");
    const Amounts before = held();
    h->tap("dailyMpRewardUI");
    h->seconds(1.7);
    EXPECT_EQ(since(before), (Amounts{0, 0, 2}));
    EXPECT_TRUE(shown("coffreMarron"));
    EXPECT_FALSE(shown("dailyMpRewardUI"));
    EXPECT_FLOAT_EQ(rectOf("KeyRewardUI").y, giftPlace.y);
    move(9 * 60);  // 23:59 the same day
    EXPECT_FALSE(shown("dailyMpRewardUI"));
    move(70);  // past 00:00:01
    EXPECT_TRUE(shown("dailyMpRewardUI"));
    EXPECT_TRUE(shown("openTxt2"));
    EXPECT_FLOAT_EQ(rectOf("dailyMpRewardUI").y, giftPlace.y);
}

TEST_F(RewardHome, AWeeklyChestTheKeysReachOpensFromItsPanel) {
    open(DateTime::fromCivil(2024, 1, 8, 9));  // a Monday: the week starts with no keys
    {
        const auto in = h->enter();
        EXPECT_TRUE(shown("coffres0"));
        EXPECT_FALSE(shown("HiddenKeysBtn"));
        store().AddKeys(25);
    }
    open(DateTime::fromCivil(2024, 1, 10, 9));
    const auto in = h->enter();
    EXPECT_EQ(text("keyRewardText"), "25");
    EXPECT_TRUE(shown("coffres2"));  // the silver chest is the best the keys reach
    EXPECT_TRUE(shown("HiddenKeysBtn"));
    h->tap("KeyRewardUI");
    ASSERT_TRUE(shown("hebdoRewardUI"));
    h->tap("btInfoHebdo");
    EXPECT_TRUE(DialogHebdo::Instance->isVisible());
    DialogHebdo::Instance->Close();
    EXPECT_EQ(text("Clef2"), "20");
    EXPECT_TRUE(interactable("bt1"));
    EXPECT_TRUE(interactable("bt2"));
    EXPECT_FALSE(interactable("bt3"));
    h->component<WeeklyRewardManager>("WeeklyRewardManager")->HebdoRewardBtn(2);  // out of reach: nothing
    h->seconds(0.6);
    EXPECT_FALSE(shown("rewardedUI"));
    EXPECT_EQ(store().getCurrentKeys(), 25);
    EXPECT_EQ(h->prefInt("wekofopn"), 0);
    const Amounts before = held();
    h->tap("bt2");
    EXPECT_FALSE(shown("hebdoRewardUI"));
    h->seconds(0.6);
    EXPECT_TRUE(shown("rewardedUI"));
    EXPECT_FALSE(shown("KeyRewardUI"));
    EXPECT_EQ(store().getCurrentKeys(), 5);
    const Amounts got = since(before);
    EXPECT_GE(got.coins, 480);
    EXPECT_LT(got.coins, 960);
    EXPECT_GE(got.xp, 55);
    h->seconds(1.1);
    EXPECT_TRUE(shown("coffreArgent"));
    EXPECT_EQ(text("rewardTxt2"), "+" + std::to_string(got.coins));
    EXPECT_EQ(text("rewardTxt3"), "+" + std::to_string(got.xp));
}

TEST_F(RewardHome, TheWeekendOfferShowsOnASaturdayAndNotOnAMonday) {
    open(DateTime::fromCivil(2024, 1, 6, 10));
    EXPECT_TRUE(shown("wekendOffre"));
    {
        const auto in = h->enter();  // and the rank dialog reads the coin chest's ranges
        EXPECT_EQ(HomeManager::Instance->tdmi.get(), QuillmoorGames::DailyRewardManager::Instance.get());
    }
    open(DateTime::fromCivil(2024, 1, 8, 10));
    EXPECT_FALSE(shown("wekendOffre"));
}

class RewardHomeShapes : public RewardHome, public ::testing::WithParamInterface<Vec2> {};

// With every button on offer (a Saturday, the gift and the week's chests open) the buttons stand
// inside the window and apart, in the left column or the row under the top bar, and the panel
// of the gold chest keeps inside the window.
TEST_P(RewardHomeShapes, TheButtonsAndThePanelFitTheWindow) {
    const Vec2 screen = GetParam();
    open(DateTime::fromCivil(2024, 1, 6, 10), screen);
    const auto in = h->enter();
    const float scale = h->get("MenuCanvas").getComponent<engine::Canvas>()->scaleFactor();
    const bool portrait = screen.y > screen.x;
    std::vector<engine::Rect> slots;
    for (const std::string& name : kSlots) {
        ASSERT_TRUE(shown(name)) << name;
        const engine::Rect r = rectOf(name);
        EXPECT_GE(r.x, 0) << name;
        EXPECT_LE(r.x + r.w, screen.x) << name;
        EXPECT_LE(r.y + r.h, screen.y) << name;
        EXPECT_GE(r.y, (portrait ? 300 : 150) * scale) << name << " under the top bar";
        if (!portrait) {
            EXPECT_LE(r.x + r.w, 300 * scale) << name << " in the left column";
        }
        for (const engine::Rect& other : slots)
            EXPECT_TRUE(r.y >= other.y + other.h || r.x >= other.x + other.w) << name << " apart";
        slots.push_back(r);
    }
    start([](RewardController& c) { c.StartKeyRewardC3(99999, 9999, 99); });
    h->seconds(1.2);
    for (const char* name : {"rewardTitle", "coffreOr", "blocTexte4", "MpUI2", "closeReward"}) {
        const engine::Rect r = rectOf(name);
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.x + r.w, screen.x) << name;
        EXPECT_LE(r.y + r.h, screen.y) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RewardHomeShapes,
                         ::testing::Values(Vec2{480, 480}, Vec2{1280, 720}, Vec2{720, 1280}, Vec2{3840, 2160},
                                           Vec2{2560, 1080}, Vec2{1080, 2400}),
                         [](const ::testing::TestParamInfo<Vec2>& shape) {
                             return std::to_string(static_cast<int>(shape.param.x)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.y));
                         });

// Unusable tuning is refused, naming the key, rather than giving a chest that never opens or an
// empty draw.
TEST(RewardsDefinitionTest, UnusableTuningNamesItsKey) {
    const nlohmann::json sound = nlohmann::json::parse(R"({
        "coinChest": {"hours": 4, "minutes": 30, "seconds": 0, "coins": {"min": 20, "max": 50}, "rankStep": 10},
        "dailyMp": 2,
        "weeklyChests": {"keys": [10, 20, 30], "coins": {"min": 200, "max": 400},
                         "experience": {"min": 25, "max": 37}, "mp": {"min": 2, "max": 8},
                         "coinMulti": 1.2, "experienceMulti": 1.1}})");
    EXPECT_NO_THROW(scenedata::parse<RewardsDefinition>(sound, "rewards.json"));
    struct Case {
        const char* pointer;
        nlohmann::json value;  // null removes the key
        const char* key;
    };
    for (const Case& c :
         {Case{"/dailyMp", nullptr, "dailyMp"}, Case{"/dailyMp", 0, "dailyMp"},
          Case{"/coinChest/minutes", 75, "coinChest.minutes"},
          Case{"/coinChest",
               nlohmann::json::parse(
                   R"({"hours": 0, "minutes": 0, "seconds": 0, "coins": {"min": 1, "max": 2}, "rankStep": 0})"),
               "coinChest.seconds"},
          Case{"/coinChest/coins/max", 10, "coinChest.coins.max"},
          Case{"/weeklyChests/keys/1", 10, "weeklyChests.keys[1]"},
          Case{"/weeklyChests/keys", nlohmann::json::array({10, 20}), "weeklyChests.keys"},
          Case{"/weeklyChests/coinMulti", 0, "weeklyChests.coinMulti"}}) {
        nlohmann::json broken = sound;
        const nlohmann::json::json_pointer at(c.pointer);
        if (c.value.is_null())
            broken.at(at.parent_pointer()).erase(at.back());
        else
            broken[at] = c.value;
        try {
            scenedata::parse<RewardsDefinition>(broken, "rewards.json");
            ADD_FAILURE() << c.pointer << " accepted";
        } catch (const scenedata::SceneDataError& e) {
            EXPECT_EQ(e.key(), c.key) << c.pointer;
        }
    }
}
