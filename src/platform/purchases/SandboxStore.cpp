/*
 * Runs a purchase from request to answer without a real payment. buy opens a pending order in the
 * ledger and shows the sheet; a tap, the back key or a deadline leads through answerOrder and
 * settle to deliver, which records the outcome and queues the callback. poll sets the clock, fires
 * due deadlines and then runs the queue, so no answer arrives unless it is called. One order at
 * most is open, held in open_, and a deadline of -1 means none is set.
 */
#include "platform/purchases/SandboxStore.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/purchases/PriceText.h"

namespace engine {

SandboxStore::SandboxStore(PreferencesStore& prefs, const Localization& locale, const Options& options)
    : prefs_(prefs), locale_(locale), ledger_(prefs), answerWithoutTap_(options.answerWithoutTap) {
    // Assigned in the body because loadCatalogue writes catalogueFault_, which is declared after
    // catalogue_ and would not yet be constructed in the initialiser list.
    catalogue_ = loadCatalogue(options.cataloguePath);
    // This refunds every pending order, so it has to run before the first buy; later it would take
    // the open order too.
    ledger_.refundPending();
}

std::optional<ProductCatalogue> SandboxStore::loadCatalogue(const std::string& path) {
    try {
        return ProductCatalogue::load(path);
    } catch (const ProductCatalogue::Error& e) {
        catalogueFault_ = e.what();
        spdlog::error("Sandbox store: no products to sell ({})", catalogueFault_);
        return std::nullopt;
    }
}

StoreAnswer SandboxStore::answer() const {
    if (override_) return *override_;
    return StoreAnswers::named(prefs_.getString(kAnswerKey, "success")).value_or(StoreAnswer::Success);
}

std::string SandboxStore::currency() const { return prefs_.getString(kCurrencyKey, kDefaultCurrency); }

std::string SandboxStore::localizedPrice(const std::string& productName) const {
    const ProductCatalogue::Entry* entry = catalogue_ ? catalogue_->find(productName) : nullptr;
    if (!entry) return "";
    std::string code = currency();
    auto it = entry->prices.find(code);
    // A device currency the catalogue has no price in is shown the store's own.
    if (it == entry->prices.end()) it = entry->prices.find(code = kDefaultCurrency);
    // Without a price in the default currency either, the first by code is used, GBP before USD
    // for instance; parsing guarantees one exists. The code passed on is that of the price found,
    // so amount and symbol agree.
    if (it == entry->prices.end()) it = entry->prices.begin();
    return PriceText::format(it->second, it->first, locale_.language());
}

StoreProduct SandboxStore::productNamed(const std::string& name) const {
    StoreProduct product;
    product.name = name;
    const ProductCatalogue::Entry* entry = catalogue_ ? catalogue_->find(name) : nullptr;
    if (!entry) return product;
    product.type = entry->type;
    product.rewardValue = entry->rewardValue;
    product.title = ProductCatalogue::titleOf(*entry, locale_.language());
    product.price = localizedPrice(name);
    return product;
}

std::vector<StoreProduct> SandboxStore::products() const {
    std::vector<StoreProduct> list;
    // Requires a loaded catalogue, which initialize checks before calling.
    for (const ProductCatalogue::Entry& entry : catalogue_->entries()) list.push_back(productNamed(entry.name));
    return list;
}

void SandboxStore::initialize(InitCallback onResult, PurchaseCallback unfinished) {
    unfinished_ = std::move(unfinished);
    later([this, onResult = std::move(onResult)] {
        if (!catalogue_) {
            onResult(Failed, "The product catalogue is unavailable: " + catalogueFault_, {});
            return;
        }
        onResult(Success, "Sandbox store ready", products());
        offerUnfinished();
    });
}

void SandboxStore::offerUnfinished() {
    // The loop walks a copy, so the callback may finish orders meanwhile; awaitsCredit is asked
    // again because an earlier callback may have finished this one.
    for (const PurchaseLedger::Order& order : ledger_.inState(PurchaseLedger::State::Paid)) {
        if (!unfinished_ || !awaitsCredit(order.id)) continue;
        StoreProduct product = productNamed(order.product);
        product.orderId = order.id;
        unfinished_(Success, "Purchase completed earlier, not yet credited", product);
    }
}

void SandboxStore::buy(const std::string& productName, PurchaseCallback onResult) {
    StoreProduct product = productNamed(productName);
    const bool known = catalogue_ && catalogue_->find(productName);
    if (open_ || !known) {
        const std::string message = open_ ? "Another purchase is under way" : "Unknown product " + productName;
        later([onResult = std::move(onResult), product, message] { onResult(Failed, message, product); });
        return;
    }
    product.orderId = ledger_.open(productName);
    open_ = OpenOrder{product.orderId, product, std::move(onResult)};
    openSheet(product);
    // With the last polled time at 12.0, the sheet answers itself at 12.5.
    tapDue_ = answerWithoutTap_ ? now_ + kAnswerWithoutTapSeconds : -1;
}

void SandboxStore::openSheet(const StoreProduct& product) {
    const PurchaseSheet::Texts texts{product.title, product.price, locale_.get("storeSandbox"), locale_.get("storeBuy"),
                                     locale_.get("storeCancel")};
    // Captured by value, so a tap stays tied to its own order. answer() is read at the tap, so a
    // switch changed while the sheet is up still counts.
    const std::string id = product.orderId;
    sheet_.open(
        texts, [this, id] { answerOrder(id, answer()); }, [this, id] { answerOrder(id, StoreAnswer::Cancelled); });
}

void SandboxStore::answerOrder(const std::string& orderId, StoreAnswer storeAnswer) {
    const std::optional<PurchaseLedger::Order> order = ledger_.find(orderId);
    if (!open_ || open_->id != orderId || !order || order->state != PurchaseLedger::State::Pending) {
        spdlog::warn("Sandbox store: answer for order {} ignored, it is {}", orderId,
                     order ? PurchaseLedger::nameOf(order->state) : "unknown");
        return;
    }
    // poll and takeKey pass open_->id itself, so orderId may refer into open_, which settle can
    // empty: it must not be read after this call.
    settle(storeAnswer);
}

void SandboxStore::settle(StoreAnswer storeAnswer) {
    switch (storeAnswer) {
    case StoreAnswer::Pending:
        if (approvalDue_ >= 0) return;  // already waiting for the approval
        tapDue_ = -1;
        // A wait begun at 10.0 is approved at 13.0; the order stays pending in the ledger
        // meanwhile.
        approvalDue_ = now_ + kPendingSeconds;
        sheet_.showWaiting(locale_.get("storePending"));
        return;
    case StoreAnswer::Success: deliver(Success, "Purchase completed", PurchaseLedger::State::Paid); return;
    case StoreAnswer::Cancelled: deliver(Cancelled, "Purchase cancelled", PurchaseLedger::State::Cancelled); return;
    case StoreAnswer::Failed: deliver(Failed, "Payment declined", PurchaseLedger::State::Failed); return;
    }
}

void SandboxStore::deliver(int status, const std::string& message, PurchaseLedger::State to) {
    OpenOrder order = std::move(*open_);
    // Emptied before the callback runs, so the game can start another purchase from inside it;
    // clearing the deadlines keeps this order's timers from answering that one.
    open_.reset();
    tapDue_ = approvalDue_ = -1;
    sheet_.close();
    // Recorded before the callback is queued: if the process ends in between, a successful order
    // is already paid and offerUnfinished can hand it out in a later run.
    ledger_.advance(order.id, PurchaseLedger::State::Pending, to);
    later([this, order = std::move(order), status, message] {
        // If this callback finishes the order, awaitsCredit turns false and the one below is
        // skipped, so the order is not handed out twice.
        order.onResult(status, message, order.product);
        // The screen that asked may be gone: the newest one that initialised credits it.
        if (status == Success && unfinished_ && awaitsCredit(order.id)) unfinished_(status, message, order.product);
    });
}

bool SandboxStore::awaitsCredit(const std::string& orderId) const {
    const std::optional<PurchaseLedger::Order> order = ledger_.find(orderId);
    return order && order->state == PurchaseLedger::State::Paid;
}

void SandboxStore::finishOrder(const std::string& orderId) {
    if (!ledger_.advance(orderId, PurchaseLedger::State::Paid, PurchaseLedger::State::Credited))
        spdlog::warn("Sandbox store: order {} is not awaiting credit, nothing to finish", orderId);
}

void SandboxStore::poll(double now) {
    now_ = now;
    // This answer may close the order, hence open_ is tested again below. A purchase settled here
    // is delivered in this same call, as the queue runs afterwards.
    if (open_ && tapDue_ >= 0 && now >= tapDue_) answerOrder(open_->id, answer());
    if (open_ && approvalDue_ >= 0 && now >= approvalDue_) {
        approvalDue_ = -1;
        answerOrder(open_->id, StoreAnswer::Success);
    }
    // Answers queued while these run wait for the next frame.
    std::deque<std::function<void()>> due;
    due.swap(answers_);
    for (const auto& answerNow : due) answerNow();
}

bool SandboxStore::takeKey(const KeyInput& key) {
    if (!sheet_.isOpen() || key.key != Key::Back) return false;
    // Only the press cancels, and not during the wait for approval; in the other cases the key is
    // still reported as taken.
    if (key.down && open_ && approvalDue_ < 0) answerOrder(open_->id, StoreAnswer::Cancelled);
    return true;
}

}  // namespace engine
