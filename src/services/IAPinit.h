#pragma once
// The game's side of the purchase service: the product list, the localised prices on the shop's
// six pack buttons, a purchase started by a button and the pack credited when it succeeds.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class IAPinit : public engine::Component {
public:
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

    void start() override;
    // `indexNumConsumable` is the 1-based button index.
    void btBuy(int indexNumConsumable);
};
