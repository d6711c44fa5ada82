/*
 * Tests whether the names and passwords a client sends have an accepted form; lengths are counted
 * in bytes and nothing is altered or trimmed.
 */
#include "kwservices/Names.h"

#include <algorithm>

namespace kwservices {
namespace {

// Spelled-out ranges keep the answer independent of the locale and well defined for negative char
// values, which std::isalnum is not.
bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Between `least` and `most` characters, each alphanumeric or one of `extra`.
bool ofForm(std::string_view text, std::size_t least, std::size_t most, std::string_view extra) {
    if (text.size() < least || text.size() > most) return false;
    return std::all_of(text.begin(), text.end(),
                       [extra](char c) { return isAlnum(c) || extra.find(c) != std::string_view::npos; });
}

}  // namespace

bool isDisplayName(std::string_view name) {
    // ofForm must come first: its minimum of 3 guarantees that front() and back() have a character
    // to read.
    return ofForm(name, 3, 24, " _-") && name.front() != ' ' && name.back() != ' ';
}

bool isPassword(std::string_view password) { return password.size() >= 8 && password.size() <= 128; }

bool isSaveName(std::string_view name) { return ofForm(name, 1, 64, "_-"); }

bool isLeaderboardId(std::string_view id) { return ofForm(id, 1, 64, "_.-"); }

}  // namespace kwservices
