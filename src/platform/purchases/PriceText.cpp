/*
 * Turns an integer count of hundredths and a currency code into display text: the currency picks a
 * symbol, the language picks the decimal mark and the side the symbol stands on.
 */
#include "platform/purchases/PriceText.h"

#include <map>

namespace engine {

namespace {
constexpr const char* kNoBreakSpace = "\u00a0";

std::string symbolOf(const std::string& currency, const std::string& language) {
    static const std::map<std::string, std::string> symbols{{"EUR", "€"}, {"USD", "$"}, {"GBP", "£"}};
    const auto it = symbols.find(currency);
    if (it == symbols.end()) return currency;
    // Outside English a bare dollar sign is ambiguous.
    if (currency == "USD" && language != "en") return "$\u00a0US";
    return it->second;
}

// The padding zero keeps 1205 as 12.05 rather than 12.5. The count must not be negative, which
// format ensures by clamping.
std::string amount(long long minorUnits, char decimalMark) {
    const long long cents = minorUnits % 100;
    return std::to_string(minorUnits / 100) + decimalMark + (cents < 10 ? "0" : "") + std::to_string(cents);
}
}  // namespace

std::string PriceText::format(long long minorUnits, const std::string& currency, const std::string& language) {
    if (minorUnits < 0) minorUnits = 0;
    const std::string symbol = symbolOf(currency, language);
    if (language == "en") {
        // symbolOf returns an unknown code unchanged, so equality means a code: CHF 499 gets a
        // no-break space before 4.99.
        const bool isCode = symbol == currency;
        return isCode ? symbol + kNoBreakSpace + amount(minorUnits, '.') : symbol + amount(minorUnits, '.');
    }
    return amount(minorUnits, ',') + kNoBreakSpace + symbol;
}

}  // namespace engine
