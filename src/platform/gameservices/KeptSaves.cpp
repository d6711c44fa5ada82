/*
 * Holds saved games in a vector ordered from oldest to newest and mirrors it in the preferences
 * store as JSON. The constructor fills the vector from the stored name list and each name's value,
 * dropping what does not read and rewriting the list if anything was dropped. Later lookups scan
 * the vector, while a change updates the game's key and the vector, then the name list, and last
 * saves to disk if durable. The order of the name list is what carries the age of the saves over
 * to the next run.
 */
#include "platform/gameservices/KeptSaves.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/gameservices/ServicesJson.h"
#include "platform/prefs/PreferencesStore.h"

namespace engine {

namespace {

namespace sj = services_json;

// Gives nothing when the text is not an object, a field is missing or unreadable, or the name
// inside differs from the name it is stored under.
std::optional<KeptSave> keptOf(const std::string& text, const std::string& name) {
    const std::optional<sj::json> value = sj::objectOf(text);
    if (!value || !value->contains("save")) return std::nullopt;
    auto player = sj::textOf(*value, "player");
    auto metadata = sj::metadataOf(value->at("save"));
    auto data = sj::textOf(*value, "data");
    if (!player || !metadata || !data || metadata->filename != name) return std::nullopt;
    return KeptSave{std::move(*player), std::move(*metadata), std::move(*data)};
}

bool sameSave(const KeptSave& a, const KeptSave& b) {
    const SavedGameMetadata& m = a.metadata;
    const SavedGameMetadata& n = b.metadata;
    return a.player == b.player && a.data == b.data && m.filename == n.filename && m.description == n.description &&
           m.totalPlayedTimeMs == n.totalPlayedTimeMs && m.version == n.version &&
           m.lastModifiedUnixMs == n.lastModifiedUnixMs;
}

}  // namespace

KeptSaves::KeptSaves(PreferencesStore& prefs, std::string prefix, bool durable)
    : prefs_(prefs), prefix_(std::move(prefix)), durable_(durable) {
    load();
}

void KeptSaves::load() {
    // Parsing runs without exceptions: broken text gives a value that is not an array, which
    // counts as dropped, so the list is written afresh. A missing key reads as an empty array and
    // causes no write.
    const sj::json list = sj::json::parse(prefs_.getString(prefix_, "[]"), nullptr, false);
    bool dropped = !list.is_array();
    for (const sj::json& entry : list.is_array() ? list : sj::json::array()) {
        // find() sees the saves loaded so far, so a list of a, b, a loads a and b and drops the
        // second a.
        if (!entry.is_string() || find(entry.get<std::string>())) {
            dropped = true;  // not a name, or listed twice
            continue;
        }
        const std::string name = entry.get<std::string>();
        std::optional<KeptSave> save = keptOf(prefs_.getString(keyOf(name)), name);
        if (save) {
            saves_.push_back(std::move(*save));
            continue;
        }
        dropped = true;
        prefs_.deleteKey(keyOf(name));
    }
    if (!dropped) return;
    writeNames();
    written();
}

// Only the newest save is compared: an identical but older one must still move to the end. The
// argument must not refer to an older element of saves_, because the erase below would shift it.
void KeptSaves::keep(const KeptSave& save) {
    // The same game kept again (opened as it was committed) changes nothing on the device.
    if (!saves_.empty() && sameSave(saves_.back(), save)) return;
    const sj::json value{{"player", save.player}, {"save", sj::toJson(save.metadata)}, {"data", save.data}};
    prefs_.setString(keyOf(save.metadata.filename), value.dump());
    const std::string& name = save.metadata.filename;
    // Erasing and appending, rather than replacing in place, keeps the order by age: with a, b, c
    // held, keeping a again gives b, c, a.
    saves_.erase(std::remove_if(saves_.begin(), saves_.end(),
                                [&](const KeptSave& kept) { return kept.metadata.filename == name; }),
                 saves_.end());
    saves_.push_back(save);
    writeNames();
    written();
}

const KeptSave* KeptSaves::find(const std::string& name) const {
    const auto at = std::find_if(saves_.begin(), saves_.end(),
                                 [&](const KeptSave& kept) { return kept.metadata.filename == name; });
    return at == saves_.end() ? nullptr : &*at;
}

const KeptSave* KeptSaves::oldestOf(const std::string& player) const {
    // The vector runs from oldest to newest, so the first match is the oldest.
    const auto at =
        std::find_if(saves_.begin(), saves_.end(), [&](const KeptSave& kept) { return kept.player == player; });
    return at == saves_.end() ? nullptr : &*at;
}

void KeptSaves::forget(const std::string& name) {
    const KeptSave* kept = find(name);
    // A key can be in the store without a loaded save, for instance when the name list did not
    // mention it; it is deleted too.
    if (!kept && !prefs_.hasKey(keyOf(name))) return;
    if (kept) saves_.erase(saves_.begin() + (kept - saves_.data()));
    prefs_.deleteKey(keyOf(name));
    writeNames();
    written();
}

void KeptSaves::writeNames() {
    if (saves_.empty()) return prefs_.deleteKey(prefix_);
    sj::json names = sj::json::array();
    for (const KeptSave& kept : saves_) names.push_back(kept.metadata.filename);
    prefs_.setString(prefix_, names.dump());
}

void KeptSaves::written() {
    if (durable_) prefs_.save();
}

}  // namespace engine
