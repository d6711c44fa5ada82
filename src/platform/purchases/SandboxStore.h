#pragma once
// The purchase service of this machine, where no real store exists: products from
// data/products.json, prices in the device's currency (preference "storeCurrency", "EUR" by
// default), a sheet of its own for each purchase, and answers as the switch says (preference
// "storeAnswer", or `overrideAnswer` for one run): success, cancelled, failed, or pending then
// success after kPendingSeconds. Without a renderer nobody can tap, so the sheet answers by the
// switch after kAnswerWithoutTapSeconds unless told otherwise. The sheet names itself a sandbox.
//
// Orders go through the PurchaseLedger: what an earlier run left pending is refunded when the
// store starts, and what it left paid is handed to the game at its next initialisation.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/purchases/IPurchaseService.h"
#include "platform/purchases/ProductCatalogue.h"
#include "platform/purchases/PurchaseLedger.h"
#include "platform/purchases/PurchaseSheet.h"
#include "platform/purchases/StoreAnswer.h"

namespace engine {

class Localization;
class PreferencesStore;

class SandboxStore : public IPurchaseService {
public:
    static constexpr const char* kAnswerKey = "storeAnswer";
    static constexpr const char* kCurrencyKey = "storeCurrency";
    static constexpr const char* kDefaultCurrency = "EUR";
    static constexpr double kPendingSeconds = 3.0;
    static constexpr double kAnswerWithoutTapSeconds = 0.5;

    struct Options {
        std::string cataloguePath;
        bool answerWithoutTap = false;
    };

    SandboxStore(PreferencesStore& prefs, const Localization& locale, const Options& options);

    void initialize(InitCallback onResult, PurchaseCallback unfinished) override;
    std::string localizedPrice(const std::string& productName) const override;
    void buy(const std::string& productName, PurchaseCallback onResult) override;
    bool awaitsCredit(const std::string& orderId) const override;
    void finishOrder(const std::string& orderId) override;
    bool debug() const override { return debug_; }
    void setDebug(bool on) { debug_ = on; }

    // The answer for this run, whatever the preference says.
    void overrideAnswer(StoreAnswer answer) { override_ = answer; }
    StoreAnswer answer() const;
    void setAnswerWithoutTap(bool on) { answerWithoutTap_ = on; }
    std::string currency() const;

    // The store's answer to an order, as its sheet or an approved payment gives it. An order that
    // is not the open one or no longer pending keeps its state and nothing reaches the game.
    void answerOrder(const std::string& orderId, StoreAnswer answer);

    // Once a frame, at game time `now`: answers that are due reach the game.
    void poll(double now);
    // The open sheet takes the back key (as Cancel) before any scene sees it.
    bool takeKey(const KeyInput& key);
    bool sheetOpen() const { return sheet_.isOpen(); }
    const PurchaseLedger& ledger() const { return ledger_; }

private:
    struct OpenOrder {
        std::string id;
        StoreProduct product;
        PurchaseCallback onResult;
    };

    std::optional<ProductCatalogue> loadCatalogue(const std::string& path);
    StoreProduct productNamed(const std::string& name) const;
    std::vector<StoreProduct> products() const;
    void later(std::function<void()> answer) { answers_.push_back(std::move(answer)); }
    void openSheet(const StoreProduct& product);
    void settle(StoreAnswer answer);
    void deliver(int status, const std::string& message, PurchaseLedger::State to);
    void offerUnfinished();

    PreferencesStore& prefs_;
    const Localization& locale_;
    std::optional<ProductCatalogue> catalogue_;
    std::string catalogueFault_;
    PurchaseLedger ledger_;
    PurchaseSheet sheet_;
    PurchaseCallback unfinished_;
    std::optional<OpenOrder> open_;
    std::deque<std::function<void()>> answers_;
    std::optional<StoreAnswer> override_;
    bool answerWithoutTap_;
    bool debug_ = true;
    double now_ = 0;
    double tapDue_ = -1;
    double approvalDue_ = -1;
};

}  // namespace engine
