#pragma once
// Saved games kept on this device in the preferences store, one key "<prefix>.<name>" each (save
// names hold no "."), with a list of the names under "<prefix>" itself since the store cannot list
// its keys. The client keeps two: the copy of each game last opened or committed, and the commits
// the server has not taken yet.
#include <optional>
#include <string>
#include <vector>

#include "platform/gameservices/GameServices.h"

namespace engine {

class PreferencesStore;

struct KeptSave {
    std::string player;  // the account it belongs to
    SavedGameMetadata metadata;
    std::string data;
};

class KeptSaves {
public:
    // `durable`: every change is written to disk at once, so that it survives a crash.
    KeptSaves(PreferencesStore& prefs, std::string prefix, bool durable);

    // Replaces the one of the same name.
    void keep(const KeptSave& save);
    std::optional<KeptSave> find(const std::string& name) const;
    void forget(const std::string& name);
    std::vector<std::string> names() const;  // oldest first

private:
    std::string keyOf(const std::string& name) const { return prefix_ + "." + name; }
    void writeNames(const std::vector<std::string>& names);
    void written();

    PreferencesStore& prefs_;
    std::string prefix_;
    bool durable_;
};

}  // namespace engine
