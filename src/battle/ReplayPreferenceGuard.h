#pragma once
// The preferences a battle writes for the player (the last winner, the abandoned-battle mark, the
// battle counter), taken before a playback and put back after it: watching a battle again
// changes nothing of the player's.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"

class ReplayPreferenceGuard {
public:
    ReplayPreferenceGuard() {
        const engine::PreferencesStore& prefs = engine::Engine::current().prefs();
        for (const char* key : kIntKeys)
            ints_.emplace_back(key, prefs.hasKey(key) ? std::optional<int>(prefs.getInt(key)) : std::nullopt);
        for (const char* key : kStringKeys)
            strings_.emplace_back(key,
                                  prefs.hasKey(key) ? std::optional<std::string>(prefs.getString(key)) : std::nullopt);
    }

    void restore() const {
        engine::PreferencesStore& prefs = engine::Engine::current().prefs();
        for (const auto& [key, value] : ints_) {
            if (value)
                prefs.setInt(key, *value);
            else
                prefs.deleteKey(key);
        }
        for (const auto& [key, value] : strings_) {
            if (value)
                prefs.setString(key, *value);
            else
                prefs.deleteKey(key);
        }
        prefs.save();
    }

private:
    static constexpr const char* kIntKeys[] = {"kwHQbEG", "kwHQbEGLvl", "kwNbPL"};
    static constexpr const char* kStringKeys[] = {"lastWinner"};
    std::vector<std::pair<std::string, std::optional<int>>> ints_;
    std::vector<std::pair<std::string, std::optional<std::string>>> strings_;
};
