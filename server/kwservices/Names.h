#pragma once
// The forms of the names a client sends: anything outside them is refused before it reaches the
// store or a log.
#include <string_view>

namespace kwservices {

// 3-24 characters of [A-Za-z0-9 _-], not starting or ending with a space.
bool isDisplayName(std::string_view name);
// 8-128 bytes, anything in them.
bool isPassword(std::string_view password);
// [A-Za-z0-9_-]{1,64}
bool isSaveName(std::string_view name);
// [A-Za-z0-9_.-]{1,64}
bool isLeaderboardId(std::string_view id);

}  // namespace kwservices
