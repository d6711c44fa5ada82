#pragma once
// The sandbox store's products (data/products.json): name, type, reward value, a price per
// currency in minor units and a title per language.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ProductCatalogue {
public:
    struct Entry {
        std::string name;
        int type = 0;
        int rewardValue = 0;
        std::map<std::string, long long> prices;  // currency code -> minor units
        std::map<std::string, std::string> titles;
    };

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws Error naming the file and the fault when the file is missing or malformed.
    static ProductCatalogue load(const std::string& path);
    static ProductCatalogue parse(const std::string& json);

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(const std::string& name) const;
    // The title in the language, else in English, else the product's name.
    static std::string titleOf(const Entry& entry, const std::string& language);

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
