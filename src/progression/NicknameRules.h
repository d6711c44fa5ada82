#pragma once
// What a typed nickname may be: the text kept (trimmed) or why it is refused. A nickname holds
// at most kNicknameMaxLength characters (code points) that the game's font can draw, with no
// control or invisible formatting characters and no markup brackets; anything else is kept
// exactly as typed.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kNicknameMaxLength = 16;

struct NicknameCheck {
    bool accepted = false;
    // The nickname to store when accepted; empty means "use the default name".
    std::string name;
    // The localisation key of the refusal shown to the player when not accepted.
    std::string reasonKey;
};

NicknameCheck checkNickname(std::string_view typed);
