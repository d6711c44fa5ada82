#pragma once
// A picture from the art manifest: its file, the world size it is drawn at and its pivot.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace engine {

// A sprite name as the render system numbers it, so that draws and texture caches need no string.
using SpriteId = std::uint32_t;
constexpr SpriteId kNoSprite = 0;

struct Sprite {
    std::string name;         // empty: no sprite
    Vec2 size{1, 1};          // world units (or reference pixels for UI art)
    Vec2 pivot{0.5f, 0.5f};   // 0..1 from the bottom-left
    SpriteId id = kNoSprite;  // given by the sprite library with the name
    bool valid() const { return !name.empty(); }
    bool operator==(const Sprite& o) const { return name == o.name; }
};

// The sprites of the running engine's art manifest (see SpriteManifest); with no engine,
// nothing is known.
class SpriteLibrary {
public:
    // Unknown names log once and give a sprite that draws as a magenta box.
    static Sprite get(const std::string& name);
    static bool has(const std::string& name);
    static bool has(SpriteId id);
    // Absolute path of the SVG behind a sprite, empty when unknown.
    static std::string filePath(const std::string& name);
    static std::string filePath(SpriteId id);
    // The name behind an id, empty when unknown.
    static std::string nameOf(SpriteId id);
    // The id a sprite draws with; one named by hand (no id yet) gets its name's.
    static SpriteId drawnId(const Sprite& sprite);
};

}  // namespace engine
