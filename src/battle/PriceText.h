#pragma once
// Prices as the collection shows them: the digits grouped by three from the right with a space
// ("0", "950", "1 500", "1 234 567"), never with a leading or a lone space.
#include <string>

std::string priceText(int coins);
