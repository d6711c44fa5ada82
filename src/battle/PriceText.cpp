#include "battle/PriceText.h"

#include <cstddef>
#include <cstdlib>

std::string priceText(int coins) {
    // Through long long so that the smallest int has a positive magnitude too.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(coins)));
    std::string out = coins < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}
