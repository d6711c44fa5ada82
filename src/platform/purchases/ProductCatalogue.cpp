/*
 * Reads a JSON product list into entries checked as they are built, then answers lookups by name.
 * load passes the file's text to parse, which runs parseEntry on each product and stops at the
 * first fault. Faults in the JSON and in the checks both reach the caller as Error, and load puts
 * the path in front.
 */
#include "platform/purchases/ProductCatalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

ProductCatalogue::Entry parseEntry(const nlohmann::json& item) {
    ProductCatalogue::Entry e;
    e.name = item.at("name").get<std::string>();
    e.type = item.at("type").get<int>();
    e.rewardValue = item.at("reward").get<int>();
    if (e.name.empty()) throw ProductCatalogue::Error("a product has no name");
    if (e.type < 0 || e.type > 2) throw ProductCatalogue::Error(e.name + " has type " + std::to_string(e.type));
    for (const auto& [currency, minor] : item.at("prices").items()) {
        const long long value = minor.get<long long>();
        if (value < 0) throw ProductCatalogue::Error(e.name + " has a negative price in " + currency);
        e.prices[currency] = value;
    }
    // SandboxStore::localizedPrice falls back to the first price in the map, so an entry must have
    // at least one.
    if (e.prices.empty()) throw ProductCatalogue::Error(e.name + " has no price");
    for (const auto& [language, title] : item.at("titles").items()) e.titles[language] = title.get<std::string>();
    return e;
}

}  // namespace

ProductCatalogue ProductCatalogue::parse(const std::string& json) {
    ProductCatalogue catalogue;
    std::set<std::string> names;
    try {
        const nlohmann::json document = nlohmann::json::parse(json);
        for (const auto& item : document.at("products")) {
            Entry e = parseEntry(item);
            // find returns the first match, so a second entry of the same name could not be
            // reached by name.
            if (!names.insert(e.name).second) throw Error(e.name + " is listed twice");
            catalogue.entries_.push_back(std::move(e));
        }
    } catch (const nlohmann::json::exception& e) {
        // Missing keys and mismatched types throw the library's exceptions; an Error from the
        // checks is not one of them and passes through unchanged.
        throw Error(e.what());
    }
    return catalogue;
}

ProductCatalogue ProductCatalogue::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Error(path + " cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return parse(text.str());
    } catch (const Error& e) {
        throw Error(path + ": " + e.what());
    }
}

// The pointer leads into entries_, so it must not outlive the catalogue; null means no such
// product.
const ProductCatalogue::Entry* ProductCatalogue::find(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::string ProductCatalogue::titleOf(const Entry& entry, const std::string& language) {
    for (const std::string& code : {language, std::string("en")}) {
        const auto it = entry.titles.find(code);
        if (it != entry.titles.end()) return it->second;
    }
    return entry.name;
}

}  // namespace engine
