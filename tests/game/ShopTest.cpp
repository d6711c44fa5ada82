// The shop as a player meets it from the home screen: the exchanges of MP at and below their
// price, the reward pop-up, the video's 2 MP, the weekend offer by the calendar, the pack buttons
// waiting for their prices, the ways home and the layout at many window shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/HouseFullScreenAd.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progression/scoreManager.h"
#include "services/IAPinit.h"
#include "services/innerShop.h"
#include "services/quillmoorAds.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogNoMp.h"
#include "ui/dialogs/DialogWatchVideoAd.h"

namespace {

// A Friday, then the Saturday the 13th and the Sunday the 14th.
const engine::DateTime kFriday = engine::DateTime::fromCivil(2025, 9, 12, 10);
const engine::DateTime kSaturday13 = engine::DateTime::fromCivil(2025, 9, 13, 10);
const engine::DateTime kSunday14 = engine::DateTime::fromCivil(2025, 9, 14, 10);

class Shop : public ::testing::Test {
protected:
    test::Harness h;

    void open(engine::DateTime day = kFriday) {
        h.wallClock().setLocal(day);
        h.returningPlayer();
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.tap("BoutonShop");
        h.frame();
        ASSERT_EQ(h.activeScene(), "Shop");
    }
    scoreManager& store() { return *scoreManager::Instance; }
    innerShop& shop() { return *h.component<innerShop>("innerShop"); }
    std::string text(const std::string& name) { return h.component<engine::Text>(name)->text; }
    bool shown(const std::string& name) { return h.get(name).activeInHierarchy(); }
    void setBalances(int mp, int coins, int xp) {
        store().RemoveMPs(store().Mpoints());
        store().AddMPs(mp);
        store().RemoveCoins(store().Coins());
        store().AddCoins(coins);
        store().RemoveExper(store().Exper());
        store().AddExper(xp);
    }
    // As a player would: the list scrolled until the button is in view, then a tap.
    void tapInList(const std::string& name) {
        h.component<engine::ScrollRect>("shopViewport")->scrollIntoView(*h.component<engine::RectTransform>(name));
        h.frame();
        h.tap(name);
    }
    void closeNoMp() {
        DialogNoMp::Instance->Close();
        h.seconds(0.6);
    }
};

struct ExchangeCase {
    const char* argument;
    int cost;
    int coins;
    int xp;
};
const ExchangeCase kExchanges[] = {{"mp5cg", 2, 500, 0},        {"mp10kg", 35, 10000, 0}, {"mp50kg", 150, 50000, 0},
                                   {"mp100kg", 250, 100000, 0}, {"mp5cxp", 50, 0, 500},   {"mp2kxp", 180, 0, 2000}};

// Each exchange one MP short opens the dialog and changes nothing; at its price it takes all the
// MP and credits its coins or experience.
TEST_F(Shop, EveryExchangeAtItsPriceAndOneMpShort) {
    open();
    for (const ExchangeCase& c : kExchanges) {
        SCOPED_TRACE(c.argument);
        setBalances(c.cost - 1, 70, 30);
        tapInList(c.argument);
        EXPECT_TRUE(DialogNoMp::Instance->isVisible());
        EXPECT_EQ(store().Mpoints(), c.cost - 1);
        EXPECT_EQ(store().Coins(), 70);
        EXPECT_EQ(store().Exper(), 30);
        EXPECT_FALSE(shown("rewardAnim"));
        closeNoMp();

        setBalances(c.cost, 70, 30);
        tapInList(c.argument);
        EXPECT_FALSE(DialogNoMp::Instance->isVisible());
        EXPECT_EQ(store().Mpoints(), 0);
        EXPECT_EQ(store().Coins(), 70 + c.coins);
        EXPECT_EQ(store().Exper(), 30 + c.xp);
        EXPECT_EQ(text("rewardTxtGo"), "+" + std::to_string(c.coins + c.xp));
        EXPECT_TRUE(shown(c.coins ? "coinsUI" : "XpUI"));
        EXPECT_FALSE(shown(c.coins ? "XpUI" : "coinsUI"));
        h.seconds(2.6);
        EXPECT_FALSE(shown("rewardAnim"));
    }
}

// 34 MP cannot pay the 35 of 10000 coins; 35 can, and the counters count to the new balances.
TEST_F(Shop, TheTenThousandCoinsAtThirtyFourAndThirtyFiveMp) {
    open();
    setBalances(34, 0, 0);
    tapInList("mp10kg");
    EXPECT_TRUE(DialogNoMp::Instance->isVisible());
    EXPECT_EQ(store().Mpoints(), 34);
    EXPECT_EQ(store().Coins(), 0);
    h.pressKey(engine::Key::Back);
    EXPECT_FALSE(DialogNoMp::Instance->isVisible()) << "the back key closes the dialog first";
    h.seconds(0.6);
    EXPECT_EQ(h.activeScene(), "Shop");

    setBalances(35, 0, 0);
    h.seconds(0.2);
    tapInList("mp10kg");
    EXPECT_EQ(store().Mpoints(), 0);
    EXPECT_EQ(store().Coins(), 10000);
    EXPECT_TRUE(shown("rewardAnim"));
    h.seconds(2.4);
    EXPECT_TRUE(shown("rewardAnim")) << "the coins' pop-up stays 2.5 s";
    h.seconds(0.2);
    EXPECT_FALSE(shown("rewardAnim"));
    EXPECT_FALSE(shown("coinsUI"));
    h.seconds(3);
    EXPECT_EQ(text("tunBarTxt"), "10000");
    EXPECT_EQ(text("mpBarTxt"), "0");
}

// The experience pop-up is shorter; a second reward within the first's time gets its own.
TEST_F(Shop, PopUpsLastTheirOwnTimeEvenOneAfterAnother) {
    open();
    setBalances(400, 0, 0);
    tapInList("mp5cxp");
    h.seconds(1.4);
    EXPECT_TRUE(shown("XpUI"));
    h.seconds(0.2);
    EXPECT_FALSE(shown("rewardAnim"));

    tapInList("mp5cg");
    h.seconds(2);
    tapInList("mp5cg");
    h.seconds(2);
    EXPECT_TRUE(shown("coinsUI")) << "the first pop-up's end does not cut the second short";
    h.seconds(0.6);
    EXPECT_FALSE(shown("rewardAnim"));
}

TEST_F(Shop, AnExchangeTheShopDoesNotSellChangesNothing) {
    open();
    setBalances(1000, 5, 5);
    shop().mp2cur("mp1kg");
    shop().mp2xpr("");
    h.seconds(0.5);
    EXPECT_EQ(store().Mpoints(), 1000);
    EXPECT_EQ(store().Coins(), 5);
    EXPECT_EQ(store().Exper(), 5);
    EXPECT_FALSE(shown("rewardAnim"));
    EXPECT_FALSE(DialogNoMp::Instance->isVisible());
}

TEST_F(Shop, AWatchedVideoPaysExactlyTwoMp) {
    open();
    setBalances(7, 0, 0);
    h.seconds(1);
    shop().vid2mp();
    EXPECT_EQ(store().Mpoints(), 9);
    EXPECT_EQ(text("rewardTxtGo"), "+2");
    EXPECT_TRUE(shown("MpUI"));
    h.seconds(2.6);
    EXPECT_FALSE(shown("rewardAnim"));
    EXPECT_EQ(text("mpBarTxt"), "9");
}

// The whole way, as a player: the video button in the list, the house video watched to its end.
TEST_F(Shop, TheVideoButtonWatchedToItsEndPaysTwoMp) {
    open();
    setBalances(3, 0, 0);
    h.seconds(1);
    tapInList("videoAdButton");
    h.seconds(engine::HouseFullScreenAd::kRewardedSeconds + 0.1);
    EXPECT_EQ(store().Mpoints(), 3) << "paid once the player closes the finished video";
    h.tap("HouseAdClose");
    h.frame();
    EXPECT_EQ(store().Mpoints(), 5);
}

// A purchase the store answers "cancelled" credits nothing and tells the player on the shop's line.
TEST_F(Shop, ACancelledPurchaseCreditsNothingAndSaysSo) {
    h.prefs().setString("storeAnswer", "cancelled");
    open();
    setBalances(0, 0, 0);
    h.seconds(0.5);
    EXPECT_FALSE(shown("shopMessage"));
    tapInList("bt1");
    h.seconds(1);
    EXPECT_EQ(store().Mpoints(), 0);
    ASSERT_TRUE(shown("shopMessage"));
    EXPECT_EQ(text("shopMessage"), h.engine().locale().get("purchaseCancelled"));
}

// Short of MP, the dialog offers the video; the offer's refusal leaves everything as it was.
TEST_F(Shop, ShortOfMpTheDialogLeadsToTheVideoOffer) {
    open();
    setBalances(0, 0, 0);
    tapInList("mp5cg");
    h.seconds(0.5);
    h.tap("noMpVideo");
    h.seconds(0.6);
    EXPECT_FALSE(DialogNoMp::Instance->isVisible());
    ASSERT_TRUE(DialogWatchVideoAd::Instance->isVisible());
    h.tap("videoNo");
    h.seconds(0.6);
    EXPECT_FALSE(DialogWatchVideoAd::Instance->isVisible());
    EXPECT_EQ(store().Mpoints(), 0);
    shop().showVidAdd();
    h.seconds(0.5);
    h.pressKey(engine::Key::Back);
    EXPECT_FALSE(DialogWatchVideoAd::Instance->isVisible()) << "the back key closes the offer first";
    h.seconds(0.6);
    EXPECT_EQ(h.activeScene(), "Shop");
}

struct WeekendCase {
    engine::DateTime day;
    const char* block;  // null: none
};

TEST_F(Shop, TheWeekendOfferByTheCalendar) {
    for (const WeekendCase c :
         {WeekendCase{kFriday, nullptr}, WeekendCase{kSaturday13, "op2"}, WeekendCase{kSunday14, "op1"}}) {
        SCOPED_TRACE(c.day.dayOfWeek());
        open(c.day);
        const int grown = c.block ? shop().blocHeight : 0;
        EXPECT_FLOAT_EQ(h.component<engine::RectTransform>("scrollcontainer")->sizeDelta.y,
                        static_cast<float>(shop().ScrollHeight + grown));
        for (const char* block : {"op1", "op2", "op3"})
            EXPECT_EQ(shown(block), c.block && std::string(c.block) == block) << block;
        if (c.block) {
            const IAPinit& iap = *h.component<IAPinit>("IAPinit");
            tapInList(std::string("opBuy") + (c.block + 2));
            EXPECT_TRUE(iap.purchaseInProgress) << "the offer buys its pack once its price is known";
            h.seconds(1);
            EXPECT_FALSE(iap.purchaseInProgress) << "the store has answered";
        }
    }
}

// The whole table: Saturdays and Sundays by the day of the month, no block on other days.
TEST(ShopWeekend, TheOfferBlockOfEveryDay) {
    const std::string saturday = "3333332222222111111133333332211";
    const std::string sunday = "1333331222222111111133333332221";
    for (int d = 1; d <= 31; ++d) {
        SCOPED_TRACE(d);
        const auto at = static_cast<std::size_t>(d - 1);
        EXPECT_EQ(innerShop::weekendBlock(6, d), saturday[at] - '0');
        EXPECT_EQ(innerShop::weekendBlock(0, d), sunday[at] - '0');
        for (int weekday = 1; weekday <= 5; ++weekday) EXPECT_EQ(innerShop::weekendBlock(weekday, d), 0);
    }
}

// Each pack button is the purchase component's, with its price label and placeholder, and waits
// for its price before it can be pressed; the video button is the advertising component's.
TEST_F(Shop, ThePackAndVideoButtonsAreWiredAndWaitForTheirServices) {
    open();
    IAPinit& iap = *h.component<IAPinit>("IAPinit");
    EXPECT_FALSE(iap.onHome);
    const std::vector<engine::Button*> buttons{iap.bt1.get(), iap.bt2.get(), iap.bt3.get(),
                                               iap.bt4.get(), iap.bt5.get(), iap.bt6.get()};
    const std::vector<engine::Text*> prices{iap.mp50PriceTag1.get(), iap.mp200PriceTag2.get(), iap.mp500PriceTag3.get(),
                                            iap.spe1PriceTag4.get(), iap.spe2PriceTag5.get(),  iap.spe3PriceTag6.get()};
    const std::vector<engine::Text*> placeholders{iap.LT1.get(), iap.LT2.get(), iap.LT3.get(),
                                                  iap.LT4.get(), iap.LT5.get(), iap.LT6.get()};
    for (std::size_t k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k + 1);
        SCOPED_TRACE(n);
        ASSERT_TRUE(buttons[k] && prices[k] && placeholders[k]);
        EXPECT_EQ(&buttons[k]->gameObject(), &h.get("bt" + n));
        EXPECT_EQ(prices[k]->gameObject().parent(), &buttons[k]->gameObject());
        EXPECT_EQ(placeholders[k]->gameObject().parent(), &buttons[k]->gameObject());
        EXPECT_EQ(placeholders[k]->gameObject().name(), "LT" + n);
        EXPECT_FALSE(buttons[k]->interactable);
        EXPECT_FALSE(text("packCredit" + n).empty());
    }
    const quillmoorAds& ads = *h.component<quillmoorAds>("quillmoorAds");
    EXPECT_EQ(ads.isShop.get(), &shop());
    EXPECT_EQ(&ads.videoAdButton->gameObject(), &h.get("videoAdButton"));
    EXPECT_NE(h.find("shopMessage"), nullptr);
}

TEST_F(Shop, TheCountersAreTheHomesAndCountUpInTheShop) {
    open();
    setBalances(300, 100, 0);
    h.seconds(1);
    store().animAdd(5000, "coin");
    store().animAdd(40, "mp");
    h.seconds(0.2);
    EXPECT_NE(text("tunBarTxt"), "5100") << "counting, not jumping";
    h.seconds(4);
    EXPECT_EQ(text("tunBarTxt"), "5100");
    EXPECT_EQ(text("mpBarTxt"), std::to_string(store().Mpoints()));
}

TEST_F(Shop, TheBackKeyAndTheBackButtonLeadHome) {
    open();
    h.pressKey(engine::Key::Back);
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
    h.tap("BoutonShop");
    h.frame();
    ASSERT_EQ(h.activeScene(), "Shop");
    h.tap("BoutonsDeControleHome");
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
}

struct Shape {
    float w, h;
};

engine::Rect screenRectOf(test::Harness& h, const std::string& name) {
    return h.component<engine::RectTransform>(name)->screenRect();
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// From a small square to 4K both ways: the list stands on screen under the top bar, every card
// of it fits across, and scrolled to its end it shows the last row.
TEST(ShopLayout, FitsEveryWindowShape) {
    for (const Shape s : {Shape{480, 480}, Shape{1280, 720}, Shape{720, 1280}, Shape{3840, 2160}, Shape{2160, 3840}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        test::HarnessOptions options;
        options.screen = {s.w, s.h};
        test::Harness h(options);
        h.returningPlayer();
        ASSERT_TRUE(h.loadScene("Shop"));
        h.frame();
        const engine::Rect screen{0, 0, s.w, s.h};
        const engine::Rect view = screenRectOf(h, "shopViewport");
        EXPECT_TRUE(inside(view, screen));
        for (const char* bar : {"TopBarProfile", "TopBarCounters", "BoutonsDeControleHome"}) {
            const engine::Rect r = screenRectOf(h, bar);
            EXPECT_TRUE(inside(r, screen)) << bar;
            EXPECT_LE(r.y + r.h, view.y + 0.5f) << bar << " overlaps the list";
        }
        for (const char* card : {"pack1", "pack3", "mp5cg", "mp100kg", "videoAdButton"}) {
            const engine::Rect r = screenRectOf(h, card);
            EXPECT_GE(r.x, view.x - 0.5f) << card;
            EXPECT_LE(r.x + r.w, view.x + view.w + 0.5f) << card;
        }
        auto& scroll = *h.component<engine::ScrollRect>("shopViewport");
        scroll.setOffset(scroll.maxOffset());
        EXPECT_TRUE(inside(screenRectOf(h, "videoAdButton"), view));
    }
}

}  // namespace
