#pragma once
// The sprites of one art manifest (assets/art/manifest.json) and the small ids that draws carry
// in place of names: each name gets its id once, known to the manifest or not.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/Sprite.h"

namespace engine {

class SpriteManifest {
public:
    SpriteManifest();
    bool load(const std::string& assetDir);
    // Unknown names log once and give a sprite that draws as a magenta box.
    Sprite get(const std::string& name);
    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    bool has(SpriteId id) const { return entryOf(id) != nullptr; }
    // Absolute path of the SVG behind a sprite, empty when unknown.
    std::string filePath(const std::string& name) const;
    std::string filePath(SpriteId id) const;
    // The id of a name, given on first use; kNoSprite for the empty name.
    SpriteId idOf(const std::string& name);
    // The name behind an id, empty for an id never given.
    const std::string& nameOf(SpriteId id) const;

private:
    struct Entry {
        std::string path;
        Vec2 size;
        Vec2 pivot;
    };
    const Entry* entryOf(SpriteId id) const;

    std::string folder_;  // the art folder the entries came from; empty when none loaded
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_set<std::string> reported_;
    std::unordered_map<std::string, SpriteId> ids_;
    std::vector<std::string> names_;  // by id; id 0 is the empty name
};

}  // namespace engine
