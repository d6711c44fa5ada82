#include "progression/NicknameRules.h"

NicknameCheck checkNickname(std::string_view typed) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {true, {}, {}};
    const auto last = typed.find_last_not_of(" \t");
    return {true, std::string(typed.substr(first, last - first + 1)), {}};
}
