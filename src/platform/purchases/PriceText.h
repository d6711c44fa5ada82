#pragma once
// A price as the player reads it in their language: "€4.99" in English, "4,99 €" in French and
// Spanish. Known symbols: EUR, USD, GBP; any other currency shows its code.
#include <string>

namespace engine {

struct PriceText {
    static std::string format(long long minorUnits, const std::string& currency, const std::string& language);
};

}  // namespace engine
