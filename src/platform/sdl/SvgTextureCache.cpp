#include "platform/sdl/SvgTextureCache.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "platform/render/Sprite.h"
#include "platform/sdl/SvgRasteriser.h"

#if !SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
#error "SVG art is rasterised at its drawn size with IMG_LoadSizedSVG_RW, which needs SDL2_image 2.6"
#endif

namespace engine {

namespace {
constexpr float kSmallest = 8;
constexpr int kLargest = 4096;
constexpr float kStepsPerOctave = 4;
constexpr int kSteadyRequests = 3;
constexpr std::size_t kMaxTrackedSizes = 1024;
}  // namespace

SvgTextureCache::SvgTextureCache(SDL_Renderer& renderer, std::size_t capacity)
    : renderer_(renderer), textures_(capacity) {}

int SvgTextureCache::bucket(float pixels) {
    if (!(pixels > kSmallest)) return static_cast<int>(kSmallest);
    const float step = std::ceil(kStepsPerOctave * std::log2(pixels / kSmallest) - 1e-4f);
    const float size = std::ceil(kSmallest * std::exp2(step / kStepsPerOctave) - 1e-3f);
    return std::min(kLargest, static_cast<int>(size));
}

std::size_t SvgTextureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = k.sprite;
    for (std::size_t v : {static_cast<std::size_t>(k.width), static_cast<std::size_t>(k.height), std::size_t{k.exact}})
        h = h * 1000003u ^ v;
    return h;
}

SDL_Texture* SvgTextureCache::get(SpriteId sprite, float pixelWidth, float pixelHeight) {
    if (broken_.count(sprite) || !SpriteLibrary::has(sprite)) return nullptr;
    // A size held for a few frames gets a picture of its own, copied without scaling: a scaled
    // copy costs several times more on a software renderer.
    const int ew = std::max(1, static_cast<int>(std::lround(pixelWidth)));
    const int eh = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    const Key exact{sprite, ew, eh, true};
    if (TexturePtr* hit = textures_.find(exact)) return hit->get();
    if (++steadyRequests_[exact] >= kSteadyRequests) {
        steadyRequests_.erase(exact);
        if (TexturePtr texture = rasterise(sprite, ew, eh)) return textures_.insert(exact, std::move(texture)).get();
    }
    if (steadyRequests_.size() > kMaxTrackedSizes) steadyRequests_.clear();  // an animation's passing sizes
    const int w = bucket(pixelWidth), h = bucket(pixelHeight);
    const Key key{sprite, w, h, false};
    if (TexturePtr* hit = textures_.find(key)) return hit->get();
    TexturePtr texture = rasterise(sprite, w, h);
    if (!texture) {
        broken_.insert(sprite);
        return nullptr;
    }
    return textures_.insert(key, std::move(texture)).get();
}

TexturePtr SvgTextureCache::rasterise(SpriteId sprite, int width, int height) {
    const std::string path = SpriteLibrary::filePath(sprite);
    SurfacePtr surface = rasteriseSvg(path, width, height);
    TexturePtr texture(surface ? SDL_CreateTextureFromSurface(&renderer_, surface.get()) : nullptr);
    if (!texture) {
        spdlog::error("Art of sprite '{}' ({}) couldn't be drawn: {}", SpriteLibrary::nameOf(sprite), path,
                      SDL_GetError());
        return nullptr;
    }
    ++rasterisations_;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace engine
