#pragma once
// Saved games kept on this device in the preferences store, one key "<prefix>.<name>" each (save
// names hold no "."), with a list of the names under "<prefix>" itself since the store cannot list
// its keys. The client keeps two: the copy of each game last opened or committed, and the commits
// the server has not taken yet. The store is read once, at construction, and then only written to:
// the client asks for them every frame.
#include <cstddef>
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
    // `durable`: every change is written to disk at once, so that it survives a crash; otherwise
    // changes reach the disk with the store's next save. Values that no longer read (edited by
    // hand, another build) are dropped from the store.
    KeptSaves(PreferencesStore& prefs, std::string prefix, bool durable);

    // Replaces the one of the same name; it becomes the newest.
    void keep(const KeptSave& save);
    // Null when none; valid until the next change.
    const KeptSave* find(const std::string& name) const;
    // The oldest of `player`'s, or null.
    const KeptSave* oldestOf(const std::string& player) const;
    void forget(const std::string& name);
    std::size_t size() const { return saves_.size(); }

private:
    std::string keyOf(const std::string& name) const { return prefix_ + "." + name; }
    void load();
    void writeNames();
    void written();

    PreferencesStore& prefs_;
    std::string prefix_;
    bool durable_;
    std::vector<KeptSave> saves_;  // oldest first
};

}  // namespace engine
