/*
 * Reads a folder's sprite table from JSON and numbers sprite names. Entries are stored by name, so
 * an id leads to its entry through names_. Loading replaces the entries but leaves ids_ and names_
 * alone: ids given earlier keep their names, whether or not the new table has them.
 */
#include "platform/render/SpriteManifest.h"

#include <fstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

Vec2 readPair(const nlohmann::json& sprite, const char* key, Vec2 fallback) {
    const auto it = sprite.find(key);
    // A malformed pair is replaced as a whole: [2, "x"] gives the fallback, not 2 with a default
    // beside it.
    if (it == sprite.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

// Slot 0 holds the empty name from the start, so the first id given is 1 and kNoSprite never
// stands for a real name.
SpriteManifest::SpriteManifest() : names_(1) {}

bool SpriteManifest::load(const std::string& assetDir) {
    const std::string folder = assetDir + "/art";
    // The same folder isn't read twice. As folder_ is set only at the end, a failed load leaves it
    // empty and can be tried again.
    if (folder_ == folder) return true;
    entries_.clear();
    reported_.clear();
    folder_.clear();
    const std::string path = folder + "/manifest.json";
    std::ifstream in(path);
    if (!in) {
        spdlog::error("Art manifest {} couldn't be opened", path);
        return false;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which has to be tested before
    // any lookup.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        spdlog::error("Art manifest {} is not a sprite table", path);
        return false;
    }
    for (const auto& [name, sprite] : doc["sprites"].items()) {
        if (!sprite.is_object() || !sprite.contains("file") || !sprite["file"].is_string()) {
            spdlog::warn("Sprite '{}' in {} has no file; skipped", name, path);
            continue;
        }
        entries_[name] = {folder + "/" + sprite["file"].get<std::string>(), readPair(sprite, "size", {1, 1}),
                          readPair(sprite, "pivot", {0.5f, 0.5f})};
    }
    folder_ = folder;
    spdlog::debug("{} sprites in the art manifest of {}", entries_.size(), folder);
    return true;
}

Sprite SpriteManifest::get(const std::string& name) {
    if (name.empty()) return {};
    const SpriteId id = idOf(name);
    const auto it = entries_.find(name);
    if (it != entries_.end()) return {name, it->second.size, it->second.pivot, id};
    // The insertion succeeds only the first time, which limits the warning to one per name until
    // another load clears the set.
    if (reported_.insert(name).second) spdlog::warn("Sprite '{}' is not in the art manifest", name);
    return {name, {1, 1}, {0.5f, 0.5f}, id};
}

std::string SpriteManifest::filePath(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? std::string() : it->second.path;
}

std::string SpriteManifest::filePath(SpriteId id) const {
    const Entry* entry = entryOf(id);
    return entry ? entry->path : std::string();
}

SpriteId SpriteManifest::idOf(const std::string& name) {
    if (name.empty()) return kNoSprite;
    // The next id is the size of names_, so both containers must grow together; a known name
    // leaves them unchanged.
    const auto [it, added] = ids_.try_emplace(name, static_cast<SpriteId>(names_.size()));
    if (added) names_.push_back(name);
    return it->second;
}

const std::string& SpriteManifest::nameOf(SpriteId id) const {
    // The reference points into names_, so it may dangle once idOf adds another name.
    return id < names_.size() ? names_[id] : names_[kNoSprite];
}

const SpriteManifest::Entry* SpriteManifest::entryOf(SpriteId id) const {
    if (id == kNoSprite || id >= names_.size()) return nullptr;
    const auto it = entries_.find(names_[id]);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
