#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/render/Sprite.h"

namespace engine {

namespace {

struct Entry {
    std::string path;
    Vec2 size;
    Vec2 pivot;
};

struct Library {
    std::string folder;  // the art folder the entries came from; empty when none loaded
    std::unordered_map<std::string, Entry> entries;
    std::unordered_set<std::string> reported;
};

Library& library() {
    static Library lib;
    return lib;
}

Vec2 readPair(const nlohmann::json& sprite, const char* key, Vec2 fallback) {
    const auto it = sprite.find(key);
    if (it == sprite.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

bool readManifest(const std::string& folder, std::unordered_map<std::string, Entry>& out) {
    const std::string path = folder + "/manifest.json";
    std::ifstream in(path);
    if (!in) {
        spdlog::error("Art manifest {} couldn't be opened", path);
        return false;
    }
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
        out[name] = {folder + "/" + sprite["file"].get<std::string>(), readPair(sprite, "size", {1, 1}),
                     readPair(sprite, "pivot", {0.5f, 0.5f})};
    }
    return true;
}

}  // namespace

bool SpriteLibrary::load(const std::string& assetDir) {
    Library& lib = library();
    const std::string folder = assetDir + "/art";
    if (lib.folder == folder) return true;
    lib = Library{};
    if (!readManifest(folder, lib.entries)) return false;
    lib.folder = folder;
    spdlog::debug("{} sprites in the art manifest of {}", lib.entries.size(), folder);
    return true;
}

Sprite SpriteLibrary::get(const std::string& name) {
    if (name.empty()) return {};
    Library& lib = library();
    const auto it = lib.entries.find(name);
    if (it != lib.entries.end()) return {name, it->second.size, it->second.pivot};
    if (lib.reported.insert(name).second) spdlog::warn("Sprite '{}' is not in the art manifest", name);
    return {name, {1, 1}, {0.5f, 0.5f}};
}

bool SpriteLibrary::has(const std::string& name) { return library().entries.count(name) != 0; }

std::string SpriteLibrary::filePath(const std::string& name) {
    const auto it = library().entries.find(name);
    return it == library().entries.end() ? std::string() : it->second.path;
}

}  // namespace engine
