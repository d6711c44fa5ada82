#pragma once
// Sprite art rasterised from SVG at the size it is drawn. A size that holds for a few frames gets
// its own picture; passing sizes (a camera glide, an animation) are rounded up to steps of about
// 19 % and share a picture that the renderer scales down the rest of the way.
#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/Sprite.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlDeleter.h"

namespace engine {

class SvgTextureCache {
public:
    explicit SvgTextureCache(SDL_Renderer& renderer, std::size_t capacity = 160);

    // Null when the sprite has no art that can be drawn (unknown, missing or broken file).
    SDL_Texture* get(SpriteId sprite, float pixelWidth, float pixelHeight);

    // How many times art was rasterised since creation.
    int rasterisations() const { return rasterisations_; }
    // The pixel size a drawn size is rasterised at.
    static int bucket(float pixels);

private:
    // A picture of a sprite: at its exact drawn size, or at a size step.
    struct Key {
        SpriteId sprite;
        int width;
        int height;
        bool exact;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    TexturePtr rasterise(SpriteId sprite, int width, int height);

    SDL_Renderer& renderer_;
    LruCache<Key, TexturePtr, KeyHash> textures_;
    std::unordered_set<SpriteId> broken_;                   // reported once, never retried
    std::unordered_map<Key, int, KeyHash> steadyRequests_;  // exact sizes asked for, not yet made
    int rasterisations_ = 0;
};

}  // namespace engine
