#pragma once
// What a typed nickname may be: the text kept (trimmed) or why it is refused.
#include <string>
#include <string_view>

struct NicknameCheck {
    bool accepted = false;
    // The nickname to store when accepted; empty means "use the default name".
    std::string name;
    // The localisation key of the refusal shown to the player when not accepted.
    std::string reasonKey;
};

NicknameCheck checkNickname(std::string_view typed);
