#include "platform/gameservices/KeptSaves.h"

#include <algorithm>
#include <utility>

#include "platform/gameservices/ServicesJson.h"
#include "platform/prefs/PreferencesStore.h"

namespace engine {

namespace sj = services_json;

KeptSaves::KeptSaves(PreferencesStore& prefs, std::string prefix, bool durable)
    : prefs_(prefs), prefix_(std::move(prefix)), durable_(durable) {}

void KeptSaves::keep(const KeptSave& save) {
    const sj::json value{{"player", save.player}, {"save", sj::toJson(save.metadata)}, {"data", save.data}};
    prefs_.setString(keyOf(save.metadata.filename), value.dump());
    std::vector<std::string> list = names();
    list.erase(std::remove(list.begin(), list.end(), save.metadata.filename), list.end());
    list.push_back(save.metadata.filename);
    writeNames(list);
    written();
}

std::optional<KeptSave> KeptSaves::find(const std::string& name) const {
    // A value that no longer reads (edited by hand, another build) is as good as absent.
    const std::optional<sj::json> value = sj::objectOf(prefs_.getString(keyOf(name)));
    if (!value || !value->contains("save")) return std::nullopt;
    auto player = sj::textOf(*value, "player");
    auto metadata = sj::metadataOf(value->at("save"));
    auto data = sj::textOf(*value, "data");
    if (!player || !metadata || !data || metadata->filename != name) return std::nullopt;
    return KeptSave{std::move(*player), std::move(*metadata), std::move(*data)};
}

void KeptSaves::forget(const std::string& name) {
    std::vector<std::string> list = names();
    const auto at = std::find(list.begin(), list.end(), name);
    if (at == list.end() && !prefs_.hasKey(keyOf(name))) return;
    if (at != list.end()) list.erase(at);
    prefs_.deleteKey(keyOf(name));
    writeNames(list);
    written();
}

std::vector<std::string> KeptSaves::names() const {
    const sj::json list = sj::json::parse(prefs_.getString(prefix_, "[]"), nullptr, false);
    std::vector<std::string> read;
    if (!list.is_array()) return read;
    for (const sj::json& name : list)
        if (name.is_string()) read.push_back(name.get<std::string>());
    return read;
}

void KeptSaves::writeNames(const std::vector<std::string>& names) {
    if (names.empty()) return prefs_.deleteKey(prefix_);
    prefs_.setString(prefix_, sj::json(names).dump());
}

void KeptSaves::written() {
    if (durable_) prefs_.save();
}

}  // namespace engine
