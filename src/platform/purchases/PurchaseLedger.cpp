/*
 * Keeps a list of orders in memory and writes the whole list as JSON text to the preferences after
 * each change. The constructor loads it; open, advance and refundPending change it and finish with
 * store, which first drops surplus finished orders. find and inState return copies, so a caller
 * may change the ledger while walking their results.
 */
#include "platform/purchases/PurchaseLedger.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/PreferencesStore.h"

namespace engine {

namespace {
// stateNamed searches this table, so a state missing here would make load reject a stored list
// that contains it.
constexpr std::array<PurchaseLedger::State, 6> kStates{
    PurchaseLedger::State::Pending,   PurchaseLedger::State::Paid,   PurchaseLedger::State::Credited,
    PurchaseLedger::State::Cancelled, PurchaseLedger::State::Failed, PurchaseLedger::State::Refunded};

std::optional<PurchaseLedger::State> stateNamed(const std::string& name) {
    for (PurchaseLedger::State s : kStates)
        if (name == PurchaseLedger::nameOf(s)) return s;
    return std::nullopt;
}

bool isOpen(PurchaseLedger::State s) { return s == PurchaseLedger::State::Pending || s == PurchaseLedger::State::Paid; }
}  // namespace

PurchaseLedger::PurchaseLedger(PreferencesStore& prefs) : prefs_(prefs) { load(); }

// These words are what store writes and load reads back; changing one makes lists already saved
// with it unreadable.
const char* PurchaseLedger::nameOf(State state) {
    switch (state) {
    case State::Pending: return "pending";
    case State::Paid: return "paid";
    case State::Credited: return "credited";
    case State::Cancelled: return "cancelled";
    case State::Failed: return "failed";
    case State::Refunded: return "refunded";
    }
    return "pending";
}

std::string PurchaseLedger::newOrderId() {
    std::random_device device;
    std::string id;
    for (int word = 0; word < 4; ++word) {
        char hex[9];
        // Eight digits with leading zeros, so 2a becomes 0000002a and four words make exactly 32
        // characters; the ninth byte holds the terminator.
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(device()));
        id += hex;
    }
    return id;
}

std::string PurchaseLedger::open(const std::string& product) {
    std::string id = newOrderId();
    orders_.push_back({id, product, State::Pending});
    store();
    return id;
}

bool PurchaseLedger::advance(const std::string& id, State from, State to) {
    const auto it = std::find_if(orders_.begin(), orders_.end(), [&](const Order& o) { return o.id == id; });
    // Checking `from` lets a step happen once: paid to credited succeeds, and a second call finds
    // credited and returns false.
    if (it == orders_.end() || it->state != from) return false;
    it->state = to;
    // store may erase orders, this one included when enough newer finished ones exist, so the
    // iterator must not be used after it.
    store();
    return true;
}

std::optional<PurchaseLedger::Order> PurchaseLedger::find(const std::string& id) const {
    for (const Order& o : orders_)
        if (o.id == id) return o;
    return std::nullopt;
}

std::vector<PurchaseLedger::Order> PurchaseLedger::inState(State state) const {
    std::vector<Order> out;
    for (const Order& o : orders_)
        if (o.state == state) out.push_back(o);
    return out;
}

int PurchaseLedger::refundPending() {
    int refunded = 0;
    for (Order& o : orders_) {
        if (o.state != State::Pending) continue;
        o.state = State::Refunded;
        ++refunded;
        spdlog::info("Purchase ledger: order {} for {} never got the store's answer; refunded", o.id, o.product);
    }
    if (refunded > 0) store();
    return refunded;
}

void PurchaseLedger::load() {
    const std::string text = prefs_.getString(kKey, "");
    if (text.empty()) return;
    try {
        for (const auto& item : nlohmann::json::parse(text)) {
            const std::optional<State> state = stateNamed(item.at("state").get<std::string>());
            if (!state) throw std::runtime_error("unknown state " + item.at("state").dump());
            orders_.push_back({item.at("id").get<std::string>(), item.at("product").get<std::string>(), *state});
        }
    } catch (const std::exception& e) {
        // Kept aside rather than overwritten: it may hold a paid order to settle by hand.
        spdlog::error("Purchase ledger unreadable ({}); kept as {}.damaged, starting a new one", e.what(), kKey);
        prefs_.setString(std::string(kKey) + ".damaged", text);
        // Entries read before the fault are dropped too, so the ledger starts empty rather than
        // with part of a list.
        orders_.clear();
    }
}

void PurchaseLedger::forgetOldFinished() {
    std::size_t finished = static_cast<std::size_t>(
        std::count_if(orders_.begin(), orders_.end(), [](const Order& o) { return !isOpen(o.state); }));
    std::erase_if(orders_, [&finished](const Order& o) {
        // Orders run oldest first, so with 203 finished the three oldest go and the count stops at
        // 200. It is captured by reference, so copies of the predicate share it.
        if (isOpen(o.state) || finished <= kKeptFinished) return false;
        --finished;
        return true;
    });
}

void PurchaseLedger::store() {
    forgetOldFinished();
    nlohmann::json list = nlohmann::json::array();
    for (const Order& o : orders_) list.push_back({{"id", o.id}, {"product", o.product}, {"state", nameOf(o.state)}});
    prefs_.setString(kKey, list.dump());
    if (!prefs_.save()) spdlog::error("Purchase ledger: the preferences could not be written; kept in memory");
}

}  // namespace engine
