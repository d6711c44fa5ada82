#pragma once
// Every purchase as an order in the preferences store (key "kwStoreLedger"), written to disk at
// each change of state, so that a pack is credited exactly once whenever the process dies:
//
//   pending --(store answers success)--> paid --(game credited it)--> credited
//   pending --> cancelled | failed        pending --(left by an earlier run)--> refunded
//
// An order moves only from the state a step expects; a second answer for one order changes
// nothing. Finished orders beyond the newest kKeptFinished are forgotten; open ones never are.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PreferencesStore;

class PurchaseLedger {
public:
    enum class State { Pending, Paid, Credited, Cancelled, Failed, Refunded };
    struct Order {
        std::string id;
        std::string product;
        State state = State::Pending;
    };

    static constexpr const char* kKey = "kwStoreLedger";
    static constexpr std::size_t kKeptFinished = 200;

    explicit PurchaseLedger(PreferencesStore& prefs);

    // A new pending order for the product, on disk before this returns; its id.
    std::string open(const std::string& product);
    // False, changing nothing, when the order is unknown or not in `from`.
    bool advance(const std::string& id, State from, State to);
    std::optional<Order> find(const std::string& id) const;
    std::vector<Order> inState(State state) const;
    // What an earlier run left pending never reached the store's answer: nothing was charged.
    int refundPending();

    // 128 random bits in lower-case hexadecimal.
    static std::string newOrderId();
    static const char* nameOf(State state);

private:
    void load();
    void store();
    void forgetOldFinished();

    PreferencesStore& prefs_;
    std::vector<Order> orders_;  // oldest first
};

}  // namespace engine
