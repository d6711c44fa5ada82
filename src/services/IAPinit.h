#pragma once
// The game's side of the purchase service: the product list, the localised prices on the shop's
// six pack buttons, a purchase started by a button and the pack credited when it succeeds.
//
// A pack is credited only while the service says its order awaits credit, and the order is
// finished right after the credit: an answer given twice, or one for an order credited already,
// credits nothing. Where no player store and home counters are in the scene the order is left
// open, and the service hands it to the next copy that initialises.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/purchases/StoreProduct.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class IAPinit : public engine::Component {
public:
    struct ShopProduct {
        std::string productName;
        bool bought = false;
    };
    // How long the player reads why a purchase credited nothing.
    static constexpr double kMessageSeconds = 3.0;

    // The service's products by type, in its order; rebuilt at every initialisation result.
    std::vector<ShopProduct> consumableProducts, nonConsumableProducts, subscriptionProducts;
    bool purchaseInProgress = false;
    bool initializationInProgress = false;
    // The copy on the home screen shows no prices.
    bool onHome = false;
    // One price label and one button per pack, in the order of the product list.
    engine::Ref<engine::Text> mp50PriceTag1, mp200PriceTag2, mp500PriceTag3, spe1PriceTag4, spe2PriceTag5,
        spe3PriceTag6;
    engine::Ref<engine::Button> bt1, bt2, bt3, bt4, bt5, bt6;
    // The placeholder texts of the price labels, switched off once the prices are known.
    engine::Ref<engine::Text> LT1, LT2, LT3, LT4, LT5, LT6;
    // Shown for kMessageSeconds when a purchase is cancelled or fails (optional).
    engine::Ref<engine::Text> purchaseMessage;

    void awake() override;
    void start() override;
    // `indexNumConsumable` is the 1-based button index.
    void btBuy(int indexNumConsumable);

    void InitializeResult(int status, const std::string& message,
                          const std::vector<engine::StoreProduct>& shopProducts);
    void ProductBought(int status, const std::string& message, const engine::StoreProduct& product);

    // The credits of the six packs.
    void item0();
    void item1();
    void item2();
    void item3();
    void item4();
    void item5();

private:
    void setPrice(std::size_t index, const std::string& price);
    // An answer to this copy's purchase, or an order an earlier screen or run left paid.
    void settle(int status, const std::string& message, const engine::StoreProduct& product);
    void credit(const engine::StoreProduct& product);
    void creditByRewardValue(int rewardValue);
    void showMessage(const std::string& phrase);
    void hidePurchaseMessage();
};
