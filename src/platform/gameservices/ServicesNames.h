#pragma once
// The forms kwservices accepts for what a player types or the game names, checked on this device
// too so that the sheet can say what is wrong before anything is sent.
#include <algorithm>
#include <string>

namespace engine::services_names {

// ASCII only, whatever the process's locale.
inline bool isWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// 3-24 of A-Z a-z 0-9 space _ -, not starting or ending with a space.
inline bool isDisplayName(const std::string& name) {
    if (name.size() < 3 || name.size() > 24 || name.front() == ' ' || name.back() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return isWordChar(c) || c == ' '; });
}

inline bool isPassword(const std::string& password) { return password.size() >= 8 && password.size() <= 128; }

// 1-64 of A-Z a-z 0-9 _ -.
inline bool isSaveName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), isWordChar);
}

// 1-64 of A-Z a-z 0-9 _ . -.
inline bool isLeaderboardId(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return isWordChar(c) || c == '.'; });
}

}  // namespace engine::services_names
