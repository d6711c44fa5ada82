// Buying packs: the prices on the shop's buttons, each pack credited by its reward value through
// the player store, cancelled and failed purchases crediting nothing and saying so, one purchase
// at a time, and the ledger crediting a paid pack exactly once whatever closes or dies first.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/purchases/PurchaseLedger.h"
#include "platform/purchases/SandboxStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/scoreManager.h"
#include "scenes/PlayerStoreDefinition.h"
#include "services/IAPinit.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "ui/HomeManager.h"

namespace {

using engine::PurchaseLedger;
using engine::SandboxStore;
using engine::StoreAnswer;

// Pointers to members let the fixture and the tests reach the six separate fields by index. Entry
// i belongs to pack i + 1, so pack 4 is kButtons[3], which is bt4.
constexpr std::array<engine::Ref<engine::Button> IAPinit::*, 6> kButtons{&IAPinit::bt1, &IAPinit::bt2, &IAPinit::bt3,
                                                                         &IAPinit::bt4, &IAPinit::bt5, &IAPinit::bt6};
// Same order as kButtons although the field names change scheme halfway: index 3 is spe1PriceTag4,
// the label of pack 4. A swapped entry would put a price under the wrong button.
constexpr std::array<engine::Ref<engine::Text> IAPinit::*, 6> kPriceTags{
    &IAPinit::mp50PriceTag1, &IAPinit::mp200PriceTag2, &IAPinit::mp500PriceTag3,
    &IAPinit::spe1PriceTag4, &IAPinit::spe2PriceTag5,  &IAPinit::spe3PriceTag6};
// Runs parallel to the two tables above, so one index picks the button, price and placeholder of
// the same pack.
constexpr std::array<engine::Ref<engine::Text> IAPinit::*, 6> kPlaceholders{
    &IAPinit::LT1, &IAPinit::LT2, &IAPinit::LT3, &IAPinit::LT4, &IAPinit::LT5, &IAPinit::LT6};

// The returned reference belongs to a component of the new object, so it is good only as long as
// the scene keeps that object.
engine::Text& text(engine::GameObject& parent, const std::string& name, engine::Vec2 position) {
    auto& o = engine::createGameObject(name, &parent);
    o.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, position, {200, 60});
    return o.addComponent<engine::Text>();
}

// The shop's part that sells packs: the player store and the home's counters, six buttons not
// interactable until priced, their price labels and placeholders, and the message line.
void buildShopFixture(bool onHome) {
    // The player store has to be in the same scene as IAPinit: an order paid earlier is credited
    // as soon as the shop opens, and the credit needs somewhere to go.
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    PlayerStoreDefinition::load().applyTo(store);
    engine::createGameObject("HomeManager").addComponent<HomeManager>();
    auto& canvas = engine::createGameObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
    auto& iap = engine::createGameObject("IAPinit").addComponent<IAPinit>();
    iap.onHome = onHome;
    // The click handlers hold this Ref instead of a plain reference, and test it first, so a click
    // after IAPinit is gone does nothing.
    const engine::Ref<IAPinit> self(&iap);
    for (int i = 1; i <= 6; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        // Six centres from -750 to 750 in steps of 300. With buttons 250 wide this leaves gaps of
        // 50, so a tap on one never lands on its neighbour.
        const float x = -750.0f + 300.0f * static_cast<float>(index);
        auto& button = engine::createGameObject("bt" + std::to_string(i), &canvas);
        button.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {x, 0}, {250, 120});
        button.addComponent<engine::Image>();
        auto& b = button.addComponent<engine::Button>();
        // Starts switched off so that a test can tell that it was the product list that made the
        // button usable.
        b.interactable = false;
        // The pack number i is captured by value and counts from 1, as btBuy expects, while the
        // tables are indexed from 0.
        b.onClick.addListener([self, i] {
            if (self) self->btBuy(i);
        });
        (iap.*kButtons[index]).reset(&b);
        (iap.*kPriceTags[index]).reset(&text(canvas, "price" + std::to_string(i), {x, -120}));
        (iap.*kPlaceholders[index]).reset(&text(canvas, "LT" + std::to_string(i), {x, -180}));
        (iap.*kPlaceholders[index])->text = "…";
    }
    auto& message = text(canvas, "purchaseMessage", {0, 300});
    // Hidden at first, so finding it active later means that a purchase put it up.
    message.gameObject().setActive(false);
    iap.purchaseMessage.reset(&message);
}

// The defaulted comparison covers the three amounts together, so a pack that credits the right MP
// but stray coins still fails. A default Balance is all zeros and doubles as "no credit".
struct Balance {
    int coins = 0, mp = 0, xp = 0;
    bool operator==(const Balance&) const = default;
};

// Two shops given the same folder contents share preferences and ledger, which is how a restart is
// played out. The default is an empty path, for tests that need no such carry-over.
test::HarnessOptions options(const std::filesystem::path& dataDir = {}) {
    test::HarnessOptions o;
    o.dataDir = dataDir;
    return o;
}

// Wraps a harness with three scenes: the shop, the same fixture as the home's copy, and an empty
// one with no IAPinit to receive an answer. The store belongs to the engine, not to a scene, so
// its orders and its sheet survive a change of scene.
struct Shop {
    test::Harness h;
    explicit Shop(test::HarnessOptions o = options()) : h(std::move(o)) {
        h.returningPlayer();
        h.registerScene("PurchaseShop", [](engine::Scene&) { buildShopFixture(false); });
        h.registerScene("PurchaseHome", [](engine::Scene&) { buildShopFixture(true); });
        h.registerScene("Elsewhere", [](engine::Scene&) {});
    }
    SandboxStore& store() { return h.engine().purchases(); }
    IAPinit& iap() { return *h.component<IAPinit>("IAPinit"); }
    // Each call builds the scene anew with a new IAPinit. A reference taken from iap() before
    // open() must not be used afterwards; ask for it again.
    void open(const std::string& scene = "PurchaseShop") {
        h.loadScene(scene);
        h.frame();  // the product list arrives
    }
    Balance balance() {
        // Read from the scene's own scoreManager, so this needs a scene that has one; "Elsewhere"
        // has none and Instance must not be followed there.
        const auto in = h.enter();
        scoreManager& s = *scoreManager::Instance;
        return {s.Coins(), s.Mpoints(), s.Exper()};
    }
    // Taps the pack's button and waits for the answer, however the switch answers.
    void buyPack(int index) {
        h.tap("bt" + std::to_string(index));
        ASSERT_TRUE(iap().purchaseInProgress);
        // A pending answer takes up to kPendingSeconds, and the two seconds on top are margin. A
        // failing ASSERT here leaves just this helper, so the calling test goes on.
        ASSERT_TRUE(h.runUntil([&] { return !iap().purchaseInProgress; }, SandboxStore::kPendingSeconds + 2));
    }
    // Gives the id of the last pending order, or an empty string when there is none.
    std::string openOrder() {
        const auto orders = store().ledger().inState(PurchaseLedger::State::Pending);
        return orders.empty() ? "" : orders.back().id;
    }
    // An id the ledger does not know gives nullopt, which compares unequal to any state, so the
    // test fails cleanly instead of reading an empty result.
    std::optional<PurchaseLedger::State> stateOf(const std::string& id) {
        const auto order = store().ledger().find(id);
        return order ? std::optional(order->state) : std::nullopt;
    }
};

// Coins, MP and XP in the order of Balance, indexed by pack number minus one: pack 5 is
// kCredits[4], so 50000 coins, 1000 MP and 200 XP.
const Balance kCredits[6] = {{0, 50, 0},      {0, 200, 0},        {0, 5000, 0},
                             {50000, 100, 0}, {50000, 1000, 200}, {150000, 5000, 2000}};

// Called while the shop is still alive, so the copy holds what was on disk at that moment, without
// anything written on closing. It copies one level of plain files into a folder that must not hold
// the same names yet; copy_file throws on an existing target.
void snapshot(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), to / entry.path().filename());
}

TEST(Purchase, TheProductListPricesTheButtonsAndSwitchesThePlaceholdersOff) {
    test::LogCapture log;
    Shop shop;
    shop.open();
    IAPinit& iap = shop.iap();
    // The single frame run by open() is enough for the answer of the store, so initialization must
    // be over here.
    EXPECT_FALSE(iap.initializationInProgress);
    ASSERT_EQ(iap.consumableProducts.size(), 6u);
    EXPECT_EQ(iap.consumableProducts[5].productName, "Get50kG5kMP2kXP");
    EXPECT_TRUE(iap.nonConsumableProducts.empty());
    EXPECT_TRUE(iap.subscriptionProducts.empty());
    const char* prices[] = {"€0.99", "€2.99", "€19.99", "€4.99", "€9.99", "€24.99"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ((iap.*kPriceTags[i])->text, prices[i]);
        EXPECT_TRUE((iap.*kButtons[i])->interactable);
        // The placeholder's Text component is switched off, not its object, hence enabled() and
        // not activeSelf().
        EXPECT_FALSE((iap.*kPlaceholders[i])->enabled());
    }
    EXPECT_EQ(log.count("Init status: 0 message Sandbox store ready"), 1);
    {
        const auto in = shop.h.enter();
        // The failure is handed in directly after a good list. The old products must go, or the
        // shop would keep offering packs from a catalogue it no longer has.
        iap.InitializeResult(engine::IPurchaseService::Failed, "The product catalogue is unavailable", {});
    }
    EXPECT_TRUE(iap.consumableProducts.empty());
    EXPECT_EQ(log.count("Init status: 2 message The product catalogue is unavailable"), 1);

    // On the home the product list arrives just the same, but the labels and buttons are left as
    // the fixture made them.
    shop.open("PurchaseHome");
    EXPECT_EQ(shop.iap().consumableProducts.size(), 6u);
    EXPECT_EQ(shop.h.get("price1").getComponent<engine::Text>()->text, "") << "the home's copy shows no prices";
    EXPECT_FALSE(shop.iap().bt1->interactable);
}

TEST(Purchase, EachPackWithEachAnswerOfTheStore) {
    const StoreAnswer answers[] = {StoreAnswer::Success, StoreAnswer::Cancelled, StoreAnswer::Failed,
                                   StoreAnswer::Pending};
    for (StoreAnswer answer : answers) {
        SCOPED_TRACE(engine::StoreAnswers::nameOf(answer));
        test::LogCapture log;
        // A new shop and a new log for each answer: balances start from zero, and the counts below
        // belong to six purchases of one kind.
        Shop shop;
        // The store finds its answer by name in the preferences, so it is written before the shop
        // opens and the first purchase is made.
        shop.h.prefs().setString(SandboxStore::kAnswerKey, engine::StoreAnswers::nameOf(answer));
        shop.open();
        // Pending counts as paid because the order does complete in the end; buyPack waits until
        // it has.
        const bool paid = answer == StoreAnswer::Success || answer == StoreAnswer::Pending;
        for (int pack = 1; pack <= 6; ++pack) {
            // Balances build up over the six packs, so each is compared with the one just before
            // it. After packs 1 and 2 there are 250 MP, and pack 3 must bring 250 + 5000 = 5250.
            const Balance before = shop.balance();
            shop.buyPack(pack);
            const Balance got = shop.balance();
            const Balance credit = paid ? kCredits[pack - 1] : Balance{};
            EXPECT_EQ(got, (Balance{before.coins + credit.coins, before.mp + credit.mp, before.xp + credit.xp}))
                << "pack " << pack;
            // The message line appears for a purchase that was not paid, and must stay hidden for
            // one that was.
            EXPECT_EQ(shop.h.get("purchaseMessage").activeSelf(), !paid);
        }
        if (paid) {
            // Only pack 6 logs this text, so one match among six purchases also shows that it was
            // not credited twice.
            EXPECT_EQ(log.count("Buy product completed: 150,000 coins, 5000 MP and 2000 XP receive value: 60"), 1);
            EXPECT_EQ(shop.store().ledger().inState(PurchaseLedger::State::Credited).size(), 6u);
        } else {
            const char* message = answer == StoreAnswer::Cancelled ? "Purchase cancelled" : "Payment declined";
            EXPECT_EQ(log.count(std::string("Buy product failed: ") + message), 6);
            const char* phrase = answer == StoreAnswer::Cancelled ? "purchaseCancelled" : "purchaseFailed";
            EXPECT_EQ(shop.h.get("purchaseMessage").getComponent<engine::Text>()->text,
                      shop.h.engine().locale().get(phrase));
            // Counted from the last failure, after which the message must hide itself.
            shop.h.seconds(IAPinit::kMessageSeconds);
            EXPECT_FALSE(shop.h.get("purchaseMessage").activeSelf());
        }
    }
}

TEST(Purchase, ASecondPressDuringAPurchaseDoesNothing) {
    Shop shop;
    // Without an automatic answer the sheet stays open until it is tapped, which holds the
    // purchase in progress for as long as the test needs.
    shop.store().setAnswerWithoutTap(false);
    shop.open();
    shop.h.tap("bt1");
    const std::string order = shop.openOrder();
    shop.iap().btBuy(1);  // the sheet covers the buttons; the handler itself is called again
    // Another pack is refused as well: the lock is on purchasing as a whole, not on the button
    // pressed.
    shop.iap().btBuy(3);
    shop.h.frame();
    // A second order would show up here as a second pending entry, before any payment.
    EXPECT_EQ(shop.store().ledger().inState(PurchaseLedger::State::Pending).size(), 1u);
    EXPECT_TRUE(shop.iap().purchaseInProgress);
    shop.h.tap("StoreSheetBuy");
    shop.h.frame();
    // One credit of 50 MP for three presses, and nothing from pack 3, whose 5000 MP would stand
    // out.
    EXPECT_EQ(shop.balance(), (Balance{0, 50, 0}));
    EXPECT_FALSE(shop.iap().purchaseInProgress);
    EXPECT_EQ(shop.stateOf(order), PurchaseLedger::State::Credited);
}

TEST(Purchase, ButtonsWithoutAPackAndAnswersForNoOpenOrderCreditNothing) {
    Shop shop;
    shop.open();
    // 0 and 7 are the numbers just outside the six packs; neither may open a sheet or leave the
    // shop locked in a purchase.
    shop.iap().btBuy(0);
    shop.iap().btBuy(7);
    shop.h.frame();
    EXPECT_FALSE(shop.iap().purchaseInProgress);
    EXPECT_FALSE(shop.store().sheetOpen());

    shop.buyPack(1);
    const std::string credited = shop.store().ledger().inState(PurchaseLedger::State::Credited).at(0).id;
    // Both products are plausible and are reported with status 0, the code of a success. What must
    // stop them is the order id: the first belongs to an order already credited, the second to
    // none in the ledger.
    engine::StoreProduct again{"Get50MP", engine::StoreProduct::Consumable, 10, "50 MP", "€0.99", credited};
    engine::StoreProduct unknown{"Mystery", engine::StoreProduct::Consumable, 60, "?", "", "not-an-order"};
    {
        const auto in = shop.h.enter();
        shop.iap().ProductBought(0, "Purchase completed", again);
        shop.iap().ProductBought(0, "Purchase completed", unknown);
    }
    shop.h.seconds(1);
    // Still the 50 MP of the one real purchase. The second of waiting leaves room for a late
    // credit to show.
    EXPECT_EQ(shop.balance(), (Balance{0, 50, 0}));
}

TEST(Purchase, AnAnswerAfterTheShopClosedIsCreditedOnceByTheNextCopy) {
    Shop shop;
    shop.store().setAnswerWithoutTap(false);
    shop.open();
    shop.h.tap("bt4");
    const std::string first = shop.openOrder();
    // This scene has no IAPinit, so the payment finds no one to credit it.
    shop.open("Elsewhere");
    ASSERT_TRUE(shop.store().sheetOpen()) << "the store's sheet outlives the screen that asked";
    shop.h.tap("StoreSheetBuy");
    shop.h.frames(2);
    // Paid and not yet Credited is the state that lets a later copy of the shop find the order and
    // finish it.
    EXPECT_EQ(shop.stateOf(first), PurchaseLedger::State::Paid) << "nobody here to credit it";
    shop.open();
    EXPECT_EQ(shop.balance(), (Balance{50000, 100, 0}));
    EXPECT_EQ(shop.stateOf(first), PurchaseLedger::State::Credited);

    // The shop closes and opens again while the sheet is up: its new copy credits at the answer.
    shop.h.tap("bt1");
    // Replaces the IAPinit that started the order while its sheet is still open; the order is
    // therefore finished by a copy that did not ask for it.
    shop.open();
    shop.h.tap("StoreSheetBuy");
    shop.h.frames(2);
    // 100 MP from pack 4 and 50 from pack 1. The coins are unchanged, so the first order was not
    // credited again.
    EXPECT_EQ(shop.balance(), (Balance{50000, 150, 0}));
    // One more opening looks through the ledger again and must find nothing left to credit.
    shop.open();
    EXPECT_EQ(shop.balance(), (Balance{50000, 150, 0}));
}

TEST(Purchase, ARestartInTheMiddleOfAnOrderCreditsAPaidPackOnceAndRefundsAPendingOne) {
    // Each half uses two folders: one for the running shop, and one for the copy that the
    // "restarted" process opens. The copy is cut off from whatever the first shop still writes
    // when it is destroyed.
    const test::TempFolder paidRun("kw-paid-run"), paidCrash("kw-paid-crash");
    const test::TempFolder pendingRun("kw-pending-run"), pendingCrash("kw-pending-crash");
    {
        Shop shop(options(paidRun.path()));
        shop.store().setAnswerWithoutTap(false);
        shop.open();
        shop.h.tap("bt6");
        shop.open("Elsewhere");  // the process dies before any screen credits the answer
        shop.h.tap("StoreSheetBuy");
        shop.h.frames(2);
        // At this point the order is paid but not credited, and that is what the second shop
        // finds.
        snapshot(paidRun.path(), paidCrash.path());
    }
    {
        Shop shop(options(paidCrash.path()));
        shop.h.loadScene("MainMenu");  // the home's own copy credits it
        shop.h.seconds(1);
        EXPECT_EQ(shop.balance(), (Balance{150000, 5000, 2000}));
        // Opens the shop's copy and then the home's again, since either could credit the order;
        // the balance must stay at a single pack.
        shop.open();
        shop.open("MainMenu");
        shop.h.seconds(1);
        EXPECT_EQ(shop.balance(), (Balance{150000, 5000, 2000}));
    }
    {
        Shop shop(options(pendingRun.path()));
        shop.store().setAnswerWithoutTap(false);
        shop.open();
        shop.h.tap("bt3");
        // Taken while the sheet is still unanswered, so the copied ledger holds a pending order.
        snapshot(pendingRun.path(), pendingCrash.path());
    }
    Shop shop(options(pendingCrash.path()));
    shop.open();
    // After the restart nobody can answer the old sheet, so the order must end as Refunded: no
    // sheet comes back and nothing is credited.
    EXPECT_EQ(shop.store().ledger().inState(PurchaseLedger::State::Refunded).size(), 1u);
    EXPECT_FALSE(shop.store().sheetOpen());
    EXPECT_EQ(shop.balance(), Balance{});
}

}  // namespace
