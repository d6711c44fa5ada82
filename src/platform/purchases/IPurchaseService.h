#pragma once
// The purchase service: the product list, localised prices and purchases for real money.
//
// Every answer arrives later, through a callback on the main thread, never inside the call that
// asked. Status 0 is success; any other status comes with a message for the log.
//
// Exactly-once crediting: the store keeps every order until the game says it has credited it
// (`finishOrder`). A paid order the game has not finished (the process died, or its answer reached
// a screen that was gone) is handed again to the `unfinished` callback of the newest
// `initialize`, at once and at every later initialisation, until it is finished. The game credits
// an order only while `awaitsCredit` says so, then finishes it.
//
// Plugging in a real store: implement this interface over the vendor's library (map the product
// names to its product identifiers, its deferred or pending state to "no answer yet", its
// acknowledgement or consumption to `finishOrder`, its redelivery of unacknowledged purchases to
// the `unfinished` callback), marshal its answers onto the main thread, and have the engine
// provide it in place of the sandbox. The game reaches the service only through this interface.
#include <functional>
#include <string>
#include <vector>

#include "platform/purchases/StoreProduct.h"

namespace engine {

class IPurchaseService {
public:
    enum Status { Success = 0, Cancelled = 1, Failed = 2 };
    using InitCallback =
        std::function<void(int status, const std::string& message, const std::vector<StoreProduct>& products)>;
    using PurchaseCallback = std::function<void(int status, const std::string& message, const StoreProduct& product)>;

    virtual ~IPurchaseService() = default;

    // Answers with the product list, in the store's order; then hands each paid order the game
    // has not finished to `unfinished`.
    virtual void initialize(InitCallback onResult, PurchaseCallback unfinished) = 0;
    // "" for a product the store does not sell.
    virtual std::string localizedPrice(const std::string& productName) const = 0;
    // One purchase at a time: a second one while another is open fails at once.
    virtual void buy(const std::string& productName, PurchaseCallback onResult) = 0;
    // Whether the order is paid and not yet credited by the game.
    virtual bool awaitsCredit(const std::string& orderId) const = 0;
    // The game has credited the order: it is never handed out again.
    virtual void finishOrder(const std::string& orderId) = 0;
    // Whether the game logs what the service answers.
    virtual bool debug() const = 0;
};

}  // namespace engine
