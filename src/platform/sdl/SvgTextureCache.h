#pragma once
// Sprite art rasterised from SVG at the size it is drawn. A size that holds for a few frames gets
// its own picture; passing sizes (a camera glide, an animation) are rounded up to steps of about
// 19 % and share a picture that the renderer scales down the rest of the way. Pictures are made
// in the renderer's own format and at exactly the size asked for (stretched where the drawn
// proportions differ from the art's), so a steady size is a plain copy.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlDeleter.h"

namespace engine {

class SvgTextureCache {
public:
    // A picture with a draw's tint and mirroring baked in: the software renderer then copies it
    // plainly instead of modulating or flipping every pixel of every frame, its slow paths.
    struct Look {
        Color tint = Color::white();
        bool flipX = false;
        bool flipY = false;
        bool operator==(const Look&) const = default;
    };
    // Steps of a baked opacity: a fade picks among a few pictures instead of making one a frame.
    static constexpr int kAlphaSteps = 16;

    // Bytes of pixels each kind of picture may hold, the least recently drawn going first. The
    // defaults hold what a 1080p battle draws over a few seconds (a 6-3-1 split already makes it
    // rasterise again now and then), so frames copy pictures instead of making them.
    struct Budget {
        std::size_t plainBytes = 8u << 20;
        std::size_t bakedBytes = 4u << 20;
        std::size_t sourceBytes = 2u << 20;  // pixels kept to bake looks from
    };

    explicit SvgTextureCache(SDL_Renderer& renderer);
    SvgTextureCache(SDL_Renderer& renderer, Budget budget);

    // Null when the sprite has no art that can be drawn (unknown, missing or broken file).
    SDL_Texture* get(SpriteId sprite, float pixelWidth, float pixelHeight);
    // The picture get() gives with `look` baked in, its alpha rounded to a step. Null when there is
    // no art, it couldn't be made, or the tint is too faint for a step (the caller then modulates).
    SDL_Texture* baked(SpriteId sprite, float pixelWidth, float pixelHeight, Look look);

    // The pictures drawn from now on belong to the next frame: those the current frame drew are
    // kept past the budget until a later frame stops drawing them.
    void nextFrame();

    // How many times art was rasterised since creation.
    int rasterisations() const { return rasterisations_; }
    // The pixel size a drawn size is rasterised at.
    static int bucket(float pixels);
    // The alpha a baked picture of this tint alpha carries; 0 when too faint to bake.
    static std::uint8_t bakedAlpha(std::uint8_t alpha);

private:
    // A picture of a sprite: at its exact drawn size, or at a size step; with a look baked in.
    struct Key {
        SpriteId sprite;
        int width;
        int height;
        bool exact;
        Look look{};
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    // The key of the picture for this draw, made when missing; none when the art can't be drawn.
    std::optional<Key> pictureKey(SpriteId sprite, float pixelWidth, float pixelHeight);
    bool make(const Key& key);  // a plain picture rasterised and kept; false when it could not be
    SDL_Surface* sourceOf(const Key& plain);
    SurfacePtr rasterise(SpriteId sprite, int width, int height);
    TexturePtr textureOf(SDL_Surface& surface, SpriteId sprite);
    static std::size_t bytesOf(const Key& key);
    // The key itself, or, for a picture too large for its share of the budget, a smaller one.
    Key withinShare(Key key) const;

    SDL_Renderer& renderer_;
    std::uint32_t format_;        // the renderer's first format with alpha
    bool software_;               // SDL's software renderer: pictures are made streaming
    std::size_t largestPicture_;  // bytes of the largest picture kept at its drawn size
    LruCache<Key, TexturePtr, KeyHash> textures_;
    LruCache<Key, TexturePtr, KeyHash> baked_;
    LruCache<Key, SurfacePtr, KeyHash> sources_;            // pixels of plain pictures that have baked looks
    std::unordered_set<SpriteId> broken_;                   // reported once, never retried
    std::unordered_map<Key, int, KeyHash> steadyRequests_;  // exact sizes asked for, not yet made
    int rasterisations_ = 0;
};

}  // namespace engine
