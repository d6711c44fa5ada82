// The sandbox store: its catalogue and prices, the sheet and the answer switch, one purchase at a
// time, and the ledger that lets a pack be credited exactly once across a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/purchases/PriceText.h"
#include "platform/purchases/ProductCatalogue.h"
#include "platform/purchases/PurchaseLedger.h"
#include "platform/purchases/SandboxStore.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

namespace {

using engine::IPurchaseService;
using engine::PurchaseLedger;
using engine::SandboxStore;
using engine::StoreAnswer;
using engine::StoreProduct;

// Counts the back key as a scene would see it.
class BackKeyCounter : public engine::Component {
public:
    // Counts in the scene's own update, so a press that the store sheet swallows leaves this
    // number unchanged.
    int presses = 0;
    void update() override { presses += engine::Input::getKeyDown(engine::Key::Back) ? 1 : 0; }
};

struct Answer {
    // Stays -1 in the empty Answer that buyAndWait returns when no answer arrived in time.
    int status = -1;
    std::string message;
    StoreProduct product;
};

test::HarnessOptions options(const std::filesystem::path& dataDir = {}, const std::string& language = "en") {
    test::HarnessOptions o;
    o.registerGameScenes = false;
    o.dataDir = dataDir;
    o.language = language;
    return o;
}

// A harness with an otherwise empty scene, plus all that the store reported, in order of arrival.
// The callbacks handed to the store capture this, so a Store has to stay at the address where it
// was built.
struct Store {
    test::Harness h;
    std::vector<Answer> answers;
    std::vector<Answer> unfinished;
    std::optional<std::vector<StoreProduct>> products;

    explicit Store(test::HarnessOptions o = options()) : h(std::move(o)) {
        h.registerScene(
            "Empty", [](engine::Scene&) { engine::createGameObject("BackKeyCounter").addComponent<BackKeyCounter>(); });
        h.loadScene("Empty");
    }
    SandboxStore& store() { return h.engine().purchases(); }
    // May be called repeatedly: the product list is replaced each time, while unfinished orders
    // are appended, so a test can count how often one was handed out. The closing frame lets the
    // store deliver its callbacks.
    void initialize() {
        store().initialize([this](int, const std::string&, const std::vector<StoreProduct>& list) { products = list; },
                           [this](int s, const std::string& m, const StoreProduct& p) {
                               unfinished.push_back({s, m, p});
                           });
        h.frame();
    }
    void buy(const std::string& name) {
        store().buy(name, [this](int s, const std::string& m, const StoreProduct& p) { answers.push_back({s, m, p}); });
    }
    // Buys by the switch, the sheet answering alone, and lets the answer arrive.
    Answer buyAndWait(const std::string& name) {
        // The count from before the purchase tells the new answer from those that earlier
        // purchases left in the list.
        const std::size_t before = answers.size();
        buy(name);
        // The limit is the pending wait plus two seconds for the rest of the purchase. If it runs
        // out, the caller gets an empty Answer, not an older one.
        h.runUntil([&] { return answers.size() > before; }, SandboxStore::kPendingSeconds + 2);
        return answers.size() > before ? answers.back() : Answer{};
    }
    // An id the ledger does not know gives nullopt, which equals no state, so a comparison in a
    // test fails cleanly instead of dereferencing nothing.
    std::optional<PurchaseLedger::State> stateOf(const std::string& id) {
        const auto order = store().ledger().find(id);
        return order ? std::optional(order->state) : std::nullopt;
    }
    int backKeysSeen() { return h.component<BackKeyCounter>("BackKeyCounter")->presses; }
};

// A copy of the store's files as they are on disk now: what a process killed here leaves behind.
void snapshot(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The target must not hold these files yet: copy_file without options throws when the
    // destination exists. It also expects plain files, as it does not copy folders.
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), to / entry.path().filename());
}

TEST(SandboxStore, ListsTheSixPacksInTheShopsOrderWithTitlesInTheGamesLanguage) {
    Store s(options({}, "fr"));
    s.initialize();
    // Stops here if the callback never came, because the lines below dereference the optional.
    ASSERT_TRUE(s.products);
    const std::vector<std::string> names{"Get50MP",      "Get200MP",         "Get5000MP",
                                         "Get50kG100MP", "Get50kG1kMP200XP", "Get50kG5kMP2kXP"};
    ASSERT_EQ(s.products->size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const StoreProduct& p = (*s.products)[i];
        EXPECT_EQ(p.name, names[i]);
        EXPECT_EQ(p.type, StoreProduct::Consumable);
        // Rewards go up in tens with the position in the list: Get50MP at index 0 gives 10,
        // Get5000MP at index 2 gives 30, the last pack 60. Later tests rely on these numbers to
        // recognise a pack.
        EXPECT_EQ(p.rewardValue, static_cast<int>(10 * (i + 1)));
        EXPECT_EQ(p.price, s.store().localizedPrice(p.name));
    }
    EXPECT_EQ((*s.products)[3].title, "50 000 pièces et 100 MP");
    // French puts a comma in the number and a no-break space before the sign, so the price cannot
    // wrap between the two.
    EXPECT_EQ((*s.products)[0].price, "0,99\u00a0€");
}

TEST(SandboxStore, PricesFollowTheLanguageAndTheDevicesCurrency) {
    struct Case {
        const char* language;
        const char* currency;  // null: the setting left unset
        const char* product;
        const char* price;
    };
    const Case cases[] = {
        {"en", nullptr, "Get50MP", "€0.99"},
        {"en", "GBP", "Get50kG5kMP2kXP", "£22.99"},
        {"en", "USD", "Get5000MP", "$19.99"},
        {"fr", "USD", "Get5000MP", "19,99\u00a0$\u00a0US"},
        {"es", "EUR", "Get50kG1kMP200XP", "9,99\u00a0€"},
        {"en", "JPY", "Get200MP", "€2.99"},  // no price in that currency: the store's own
        {"en", nullptr, "NoSuchPack", ""},
    };
    for (const Case& c : cases) {
        Store s(options({}, c.language));
        // The setting is written after the store was built and still counts, so the currency has
        // to be read when a price is asked for, not once at construction.
        if (c.currency) s.h.prefs().setString(SandboxStore::kCurrencyKey, c.currency);
        EXPECT_EQ(s.store().localizedPrice(c.product), c.price) << c.language << " " << (c.currency ? c.currency : "-");
    }
    // Amounts are whole hundredths: 5 becomes 0.05, with the zeros filled in. This currency is
    // shown by its code, set off by a no-break space.
    EXPECT_EQ(engine::PriceText::format(5, "CHF", "en"), "CHF\u00a00.05");
}

TEST(SandboxStore, ACatalogueThatCannotBeUsedIsRefusedWithItsFault) {
    // Each text has its own fault, in this order: not JSON at all, a name used twice, a type of 3,
    // a negative price, no price whatsoever, and a missing reward.
    const char* broken[] = {
        "not json",
        R"({"products": [{"name": "A", "type": 0, "reward": 10, "prices": {"EUR": 99}, "titles": {}},
                         {"name": "A", "type": 0, "reward": 20, "prices": {"EUR": 99}, "titles": {}}]})",
        R"({"products": [{"name": "A", "type": 3, "reward": 10, "prices": {"EUR": 99}, "titles": {}}]})",
        R"({"products": [{"name": "A", "type": 0, "reward": 10, "prices": {"EUR": -1}, "titles": {}}]})",
        R"({"products": [{"name": "A", "type": 0, "reward": 10, "prices": {}, "titles": {}}]})",
        R"({"products": [{"name": "A", "type": 0, "prices": {"EUR": 99}, "titles": {}}]})",
    };
    for (const char* json : broken)
        EXPECT_THROW(engine::ProductCatalogue::parse(json), engine::ProductCatalogue::Error) << json;
}

TEST(SandboxStore, WithoutItsCatalogueTheStoreFailsToInitialiseAndSellsNothing) {
    // The folder stays empty and serves as the asset folder, so there is no catalogue to find.
    const test::TempFolder assets("kw-no-catalogue");
    test::HarnessOptions o = options();
    o.assetDir = assets.path();
    Store s(o);
    int status = -1;
    std::string message;
    // Calls the store directly because the fixture's initialize drops the status and the message,
    // which are what matters here.
    s.store().initialize(
        [&](int st, const std::string& m, const std::vector<StoreProduct>& list) {
            status = st;
            message = m;
            EXPECT_TRUE(list.empty());
        },
        nullptr);
    s.h.frame();
    EXPECT_EQ(status, IPurchaseService::Failed);
    // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
    // the cause that follows it open.
    EXPECT_EQ(message.rfind("The product catalogue is unavailable: ", 0), 0u) << message;
    EXPECT_EQ(s.buyAndWait("Get50MP").message, "Unknown product Get50MP");
    EXPECT_EQ(s.store().localizedPrice("Get50MP"), "");
}

TEST(SandboxStore, TheSwitchDecidesTheAnswerAndTheLedgerRecordsIt) {
    struct Case {
        StoreAnswer answer;
        int status;
        PurchaseLedger::State state;
    };
    const Case cases[] = {
        {StoreAnswer::Success, IPurchaseService::Success, PurchaseLedger::State::Paid},
        {StoreAnswer::Cancelled, IPurchaseService::Cancelled, PurchaseLedger::State::Cancelled},
        {StoreAnswer::Failed, IPurchaseService::Failed, PurchaseLedger::State::Failed},
        {StoreAnswer::Pending, IPurchaseService::Success, PurchaseLedger::State::Paid},
    };
    for (const Case& c : cases) {
        Store s;
        s.h.prefs().setString(SandboxStore::kAnswerKey, engine::StoreAnswers::nameOf(c.answer));
        s.buy("Get200MP");
        EXPECT_TRUE(s.store().sheetOpen());
        // The order is in the ledger as Pending as soon as buy returns, before any answer. The id
        // has to be read now, since this look-up no longer finds the order once it is answered;
        // at(0) throws if nothing was recorded.
        const std::string id = s.store().ledger().inState(PurchaseLedger::State::Pending).at(0).id;
        // The extra tenth of a second carries the clock past the moment when the sheet answers by
        // itself.
        s.h.seconds(SandboxStore::kAnswerWithoutTapSeconds + 0.1);
        if (c.answer == StoreAnswer::Pending) {
            EXPECT_TRUE(s.answers.empty()) << "a pending payment is not an answer";
            EXPECT_TRUE(s.h.get("StoreSheetStatus").activeInHierarchy());
            EXPECT_FALSE(s.h.get("StoreSheetBuy").activeInHierarchy());
            EXPECT_EQ(s.stateOf(id), PurchaseLedger::State::Pending);
            // The payment turned pending during the wait above, so what was left of that wait
            // counts too and this one reaches the final answer.
            s.h.seconds(SandboxStore::kPendingSeconds);
        }
        ASSERT_EQ(s.answers.size(), 1u) << engine::StoreAnswers::nameOf(c.answer);
        EXPECT_EQ(s.answers[0].status, c.status);
        EXPECT_EQ(s.answers[0].product.name, "Get200MP");
        EXPECT_EQ(s.answers[0].product.rewardValue, 20);
        EXPECT_EQ(s.answers[0].product.orderId, id);
        EXPECT_EQ(s.stateOf(id), c.state);
        EXPECT_FALSE(s.store().sheetOpen());
        // Only a paid order is owed to the player; a cancelled or failed one has nothing to
        // credit.
        EXPECT_EQ(s.store().awaitsCredit(id), c.state == PurchaseLedger::State::Paid);
    }
}

TEST(SandboxStore, TheSheetWaitsForATapWhereSomeoneCanTapIt) {
    Store s;
    s.store().setAnswerWithoutTap(false);
    s.buy("Get50MP");
    s.h.seconds(5);
    EXPECT_TRUE(s.answers.empty());
    EXPECT_EQ(s.h.get("StoreSheetTitle").getComponent<engine::Text>()->text, "50 MP");
    EXPECT_EQ(s.h.get("StoreSheetPrice").getComponent<engine::Text>()->text, "€0.99");
    s.h.tap("StoreSheetBuy");
    s.h.frame();
    ASSERT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.answers[0].status, IPurchaseService::Success);

    // The first order is paid but was never finished, and the same pack can be bought again: only
    // an unanswered order blocks the next one.
    s.buy("Get50MP");
    s.h.tap("StoreSheetCancel");
    s.h.frame();
    ASSERT_EQ(s.answers.size(), 2u);
    EXPECT_EQ(s.answers[1].status, IPurchaseService::Cancelled);
}

TEST(SandboxStore, TheBackKeyCancelsTheSheetAndNeverReachesTheScene) {
    Store s;
    s.store().setAnswerWithoutTap(false);
    s.buy("Get50MP");
    s.h.frame();
    s.h.pressKey(engine::Key::Back);
    s.h.frame();
    ASSERT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.answers[0].status, IPurchaseService::Cancelled);
    EXPECT_EQ(s.backKeysSeen(), 0);
    // No extra frame is needed before the count is checked, as pressKey itself lets the scene
    // update.
    s.h.pressKey(engine::Key::Back);
    EXPECT_EQ(s.backKeysSeen(), 1) << "with the sheet closed the key is the scene's again";
}

TEST(SandboxStore, OnePurchaseAtATimeAndNoneForAnUnknownProduct) {
    Store s;
    s.store().setAnswerWithoutTap(false);
    s.buy("Get50MP");
    // The sheet for Get50MP is still open and unanswered, so both of these are refused while it
    // waits. Their refusals are therefore the first two answers.
    s.buy("Get200MP");
    s.buy("NoSuchPack");
    s.h.frame();
    ASSERT_EQ(s.answers.size(), 2u);
    EXPECT_EQ(s.answers[0].status, IPurchaseService::Failed);
    EXPECT_EQ(s.answers[0].product.name, "Get200MP");
    EXPECT_EQ(s.answers[1].status, IPurchaseService::Failed);
    // This was the request for NoSuchPack: an open purchase is checked before the product name, so
    // the unknown name is reported only once the sheet is closed, as below.
    EXPECT_EQ(s.answers[1].message, "Another purchase is under way");
    s.h.tap("StoreSheetCancel");
    s.h.frame();
    const Answer unknown = s.buyAndWait("NoSuchPack");
    EXPECT_EQ(unknown.status, IPurchaseService::Failed);
    EXPECT_EQ(unknown.message, "Unknown product NoSuchPack");
    // Refused requests leave no order behind. The single cancelled one is Get50MP, closed by the
    // tap.
    EXPECT_EQ(s.store().ledger().inState(PurchaseLedger::State::Pending).size(), 0u);
    EXPECT_EQ(s.store().ledger().inState(PurchaseLedger::State::Cancelled).size(), 1u);
}

TEST(SandboxStore, ASecondAnswerForOneOrderChangesNothing) {
    Store s;
    s.store().setAnswerWithoutTap(false);
    s.buy("Get50MP");
    const std::string id = s.store().ledger().inState(PurchaseLedger::State::Pending).at(0).id;
    // All three answers come before a frame runs. The first moves the order from Pending to Paid,
    // and the other two find it no longer Pending and are dropped, even the one that contradicts
    // it.
    s.store().answerOrder(id, StoreAnswer::Success);
    s.store().answerOrder(id, StoreAnswer::Success);
    s.store().answerOrder(id, StoreAnswer::Cancelled);
    // Several frames give a second callback time to show up if one had been queued.
    s.h.frames(3);
    ASSERT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.stateOf(id), PurchaseLedger::State::Paid);
    // The first call moves the order from Paid to Credited; the repeat, and the late answer after
    // it, must leave it there, or a pack could be credited twice.
    s.store().finishOrder(id);
    s.store().finishOrder(id);
    s.store().answerOrder(id, StoreAnswer::Success);
    s.h.frames(3);
    EXPECT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.stateOf(id), PurchaseLedger::State::Credited);
    // The id has the right form, 32 hex digits, but belongs to no order here, so no callback may
    // follow.
    s.store().answerOrder("0123456789abcdef0123456789abcdef", StoreAnswer::Success);
    s.h.frame();
    EXPECT_EQ(s.answers.size(), 1u);
}

TEST(SandboxStore, OrdersLeftOpenByADeadProcessAreFinishedOrRefundedAtTheNextStart) {
    const test::TempFolder before("kw-store-before"), after("kw-store-after");
    std::string paid, pending;
    {
        Store s(options(before.path()));
        s.store().setAnswerWithoutTap(false);
        s.buy("Get5000MP");
        paid = s.store().ledger().inState(PurchaseLedger::State::Pending).at(0).id;
        // The ledger says Paid at once, but the game hears of it only in the next frame.
        s.store().answerOrder(paid, StoreAnswer::Success);
        s.buy("Get50MP");  // refused: the first order is still the open one until its answer went out
        s.h.frame();
        s.buy("Get50MP");
        pending = s.store().ledger().inState(PurchaseLedger::State::Pending).at(0).id;
        // Copied while the first store is still alive, so nothing it writes on its way out can
        // reach the second folder. The copy holds one paid and one pending order.
        snapshot(before.path(), after.path());
    }
    // Building the store is enough to settle the pending order as refunded, since no sheet is left
    // to answer it. The paid one stays Paid until initialize hands it to the game.
    Store s(options(after.path()));
    EXPECT_EQ(s.stateOf(pending), PurchaseLedger::State::Refunded);
    EXPECT_EQ(s.stateOf(paid), PurchaseLedger::State::Paid);
    s.initialize();
    ASSERT_EQ(s.unfinished.size(), 1u);
    EXPECT_EQ(s.unfinished[0].status, IPurchaseService::Success);
    EXPECT_EQ(s.unfinished[0].product.orderId, paid);
    EXPECT_EQ(s.unfinished[0].product.rewardValue, 30);
    s.initialize();
    EXPECT_EQ(s.unfinished.size(), 2u) << "handed out again until the game finishes it";
    s.store().finishOrder(paid);
    s.initialize();
    EXPECT_EQ(s.unfinished.size(), 2u);
}

TEST(PurchaseLedger, OrderIdsAreUniqueHexAndOpenOrdersAreNeverForgotten) {
    const auto prefs = engine::PreferencesStore::inMemory();
    PurchaseLedger ledger(*prefs);
    const std::string paid = ledger.open("Get50MP");
    ledger.advance(paid, PurchaseLedger::State::Pending, PurchaseLedger::State::Paid);
    std::vector<std::string> ids{paid};
    // Ten more finished orders than the ledger keeps, so that it has to drop some.
    for (std::size_t i = 0; i < PurchaseLedger::kKeptFinished + 10; ++i) {
        ids.push_back(ledger.open("Get50MP"));
        ledger.advance(ids.back(), PurchaseLedger::State::Pending, PurchaseLedger::State::Cancelled);
    }
    for (const std::string& id : ids) {
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    // Sorted first because unique only finds duplicates that stand side by side.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    // A second ledger on the same preferences shows what was stored, not what the first one holds
    // in memory.
    PurchaseLedger reread(*prefs);
    EXPECT_EQ(reread.inState(PurchaseLedger::State::Cancelled).size(), PurchaseLedger::kKeptFinished);
    // The paid order is the oldest of all, yet it outlives the trimming because it is not
    // finished.
    EXPECT_EQ(reread.inState(PurchaseLedger::State::Paid).size(), 1u);
}

TEST(PurchaseLedger, AnUnreadableLedgerIsKeptAsideAndANewOneStarts) {
    const auto prefs = engine::PreferencesStore::inMemory();
    // The array is never closed, so this does not parse as JSON.
    prefs->setString(PurchaseLedger::kKey, "[{\"id\": 7}");
    PurchaseLedger ledger(*prefs);
    EXPECT_EQ(prefs->getString(std::string(PurchaseLedger::kKey) + ".damaged"), "[{\"id\": 7}");
    const std::string id = ledger.open("Get50MP");
    // Read back through a fresh ledger, which proves that the damaged text was replaced by one
    // that can be read.
    EXPECT_TRUE(PurchaseLedger(*prefs).find(id));
}

}  // namespace
