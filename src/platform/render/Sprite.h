#pragma once
// A picture from the art manifest: its file, the world size it is drawn at and its pivot.
#include <string>

#include "platform/core/Math.h"

namespace engine {

struct Sprite {
    std::string name;        // empty: no sprite
    Vec2 size{1, 1};         // world units (or reference pixels for UI art)
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left
    bool valid() const { return !name.empty(); }
    bool operator==(const Sprite& o) const { return name == o.name; }
};

// The sprites of assets/art/manifest.json, loaded once.
class SpriteLibrary {
public:
    static bool load(const std::string& assetDir);
    // Unknown names log once and give a sprite that draws as a magenta box.
    static Sprite get(const std::string& name);
    static bool has(const std::string& name);
    // Absolute path of the SVG behind a sprite, empty when unknown.
    static std::string filePath(const std::string& name);
};

}  // namespace engine
