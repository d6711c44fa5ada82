#pragma once
// One product as the purchase service reports it: in the product list, and with the answer to a
// purchase (then `orderId` names the order the answer belongs to).
#include <string>

namespace engine {

struct StoreProduct {
    enum Type { Consumable = 0, NonConsumable = 1, Subscription = 2 };

    std::string name;
    int type = Consumable;
    // A value set in the store's product settings; the game credits by it.
    int rewardValue = 0;
    std::string title;  // in the game's language
    std::string price;  // formatted for the game's language and the device's currency
    std::string orderId;
};

}  // namespace engine
