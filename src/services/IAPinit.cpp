/*
 * Sells the shop's packs through the purchase service and credits what was paid for. At start it
 * hands the service two callbacks, one that fills the product lists and prices and one that
 * settles orders not bought by a button of this copy. A button press goes through btBuy and
 * ProductBought into that same settle step, which checks the order, adds the pack's amounts
 * through scoreManager and then finishes the order. Two flags keep a second initialisation or
 * purchase from starting while the first has no answer yet.
 */
#include "services/IAPinit.h"

#include <array>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/purchases/IPurchaseService.h"
#include "progression/scoreManager.h"
#include "ui/HomeManager.h"

namespace {

engine::IPurchaseService* service() { return engine::Runtime::current().service<engine::IPurchaseService>(); }

bool debugOn() {
    engine::IPurchaseService* store = service();
    return store && store->debug();
}

void add(int amount, const char* kind) {
    if (scoreManager::Instance) scoreManager::Instance->animAdd(amount, kind);
}

}  // namespace

// The bound name must stay the same as the one showMessage passes to invoke and cancelInvoke.
void IAPinit::awake() { bindInvokable("hidePurchaseMessage", &IAPinit::hidePurchaseMessage); }

void IAPinit::start() {
    engine::IPurchaseService* store = service();
    if (initializationInProgress || !store) return;
    // Raised before the call, so that an answer given from inside initialize can lower it again;
    // raised afterwards, it would stay up and block later attempts.
    initializationInProgress = true;
    // The callbacks test this reference at each answer, since one may come after the component is
    // gone.
    const engine::Ref<IAPinit> self(this);
    store->initialize(
        [self](int status, const std::string& message, const std::vector<engine::StoreProduct>& products) {
            if (self) self->InitializeResult(status, message, products);
        },
        [self](int status, const std::string& message, const engine::StoreProduct& product) {
            if (self) self->settle(status, message, product);
        });
}

void IAPinit::InitializeResult(int status, const std::string& message,
                               const std::vector<engine::StoreProduct>& shopProducts) {
    // The flag is lowered and the lists are emptied for a failed result too, which then makes
    // btBuy refuse each button.
    initializationInProgress = false;
    consumableProducts.clear();
    nonConsumableProducts.clear();
    subscriptionProducts.clear();
    if (status == 0) {
        for (const engine::StoreProduct& product : shopProducts) {
            switch (product.type) {
            case engine::StoreProduct::Consumable:
                consumableProducts.push_back({product.name, false});
                // The place in the consumable list is the place in the shop: the third consumable
                // sits at index 2, so its price goes to mp500PriceTag3 and enables bt3.
                if (!onHome && service())
                    setPrice(consumableProducts.size() - 1, service()->localizedPrice(product.name));
                break;
            case engine::StoreProduct::NonConsumable: nonConsumableProducts.push_back({product.name, false}); break;
            default: subscriptionProducts.push_back({product.name, false}); break;
            }
        }
    }
    if (debugOn()) spdlog::info("Init status: {} message {}", status, message);
}

void IAPinit::setPrice(std::size_t index, const std::string& price) {
    const std::array<engine::Text*, 6> labels{mp50PriceTag1.get(), mp200PriceTag2.get(), mp500PriceTag3.get(),
                                              spe1PriceTag4.get(), spe2PriceTag5.get(),  spe3PriceTag6.get()};
    const std::array<engine::Button*, 6> buttons{bt1.get(), bt2.get(), bt3.get(), bt4.get(), bt5.get(), bt6.get()};
    // A seventh consumable has no label or button here; it stays in the list with no price shown.
    if (index >= labels.size()) return;
    if (labels[index]) labels[index]->text = price;
    if (buttons[index]) buttons[index]->interactable = true;
    for (engine::Text* placeholder : {LT1.get(), LT2.get(), LT3.get(), LT4.get(), LT5.get(), LT6.get()})
        if (placeholder) placeholder->setEnabled(false);
}

void IAPinit::btBuy(int indexNumConsumable) {
    engine::IPurchaseService* store = service();
    if (purchaseInProgress || !store) return;
    // Buttons count from 1 and the list from 0: with six packs, button 6 buys index 5, while 0 and
    // 7 are refused. Without the lower test, 0 would pass the upper one and read before the list.
    if (indexNumConsumable < 1 || static_cast<std::size_t>(indexNumConsumable) > consumableProducts.size()) {
        spdlog::warn("No pack at button {} ({} packs on sale)", indexNumConsumable, consumableProducts.size());
        return;
    }
    purchaseInProgress = true;
    const engine::Ref<IAPinit> self(this);
    store->buy(consumableProducts[static_cast<std::size_t>(indexNumConsumable - 1)].productName,
               [self](int status, const std::string& message, const engine::StoreProduct& product) {
                   if (self) self->ProductBought(status, message, product);
               });
}

void IAPinit::ProductBought(int status, const std::string& message, const engine::StoreProduct& product) {
    // Lowered before settling, whatever the outcome, so a cancelled or failed purchase does not
    // block the next one.
    purchaseInProgress = false;
    settle(status, message, product);
}

void IAPinit::settle(int status, const std::string& message, const engine::StoreProduct& product) {
    if (status != 0) {
        if (debugOn()) spdlog::info("Buy product failed: {}", message);
        showMessage(status == engine::IPurchaseService::Cancelled ? "purchaseCancelled" : "purchaseFailed");
        return;
    }
    engine::IPurchaseService* store = service();
    if (!store || !store->awaitsCredit(product.orderId)) {
        spdlog::warn("Purchase of {} (order {}) is not awaiting credit: nothing credited", product.name,
                     product.orderId);
        return;
    }
    if (!scoreManager::Instance || !HomeManager::Instance) {
        spdlog::warn("Purchase of {} kept for later: no player store and counters here to credit it", product.name);
        return;
    }
    if (debugOn()) spdlog::info("Buy product completed: {} receive value: {}", product.title, product.rewardValue);
    credit(product);
    store->finishOrder(product.orderId);
}

void IAPinit::credit(const engine::StoreProduct& product) {
    if (product.type == engine::StoreProduct::Consumable) creditByRewardValue(product.rewardValue);
}

void IAPinit::creditByRewardValue(int rewardValue) {
    // The reward value picks a pack and is not an amount: 30 runs item2, which adds 5000 "mp".
    switch (rewardValue) {
    case 10: item0(); break;
    case 20: item1(); break;
    case 30: item2(); break;
    case 40: item3(); break;
    case 50: item4(); break;
    case 60: item5(); break;
    default: spdlog::warn("A pack with reward value {} credits nothing", rewardValue); break;
    }
}

void IAPinit::item0() { add(50, "mp"); }
void IAPinit::item1() { add(200, "mp"); }
void IAPinit::item2() { add(5000, "mp"); }
void IAPinit::item3() {
    add(50000, "coin");
    add(100, "mp");
}
void IAPinit::item4() {
    add(50000, "coin");
    add(1000, "mp");
    add(200, "expr");
}
void IAPinit::item5() {
    add(150000, "coin");
    add(5000, "mp");
    add(2000, "expr");
}

void IAPinit::showMessage(const std::string& phrase) {
    if (!purchaseMessage) return;
    purchaseMessage->text = engine::Engine::current().locale().get(phrase);
    purchaseMessage->gameObject().setActive(true);
    // Restarts the delay when one message replaces another: with messages at 0 s and 2 s the text
    // stays until 5 s, where the first call would have hidden it at 3 s.
    cancelInvoke("hidePurchaseMessage");
    invoke("hidePurchaseMessage", kMessageSeconds);
}

void IAPinit::hidePurchaseMessage() {
    if (purchaseMessage) purchaseMessage->gameObject().setActive(false);
}
