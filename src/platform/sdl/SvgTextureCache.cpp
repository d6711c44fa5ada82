/*
 * Gives each sprite draw a texture made from its SVG and keeps it for later draws. pictureKey
 * picks a size and, when textures_ lacks that picture, has it made from the stretched file text;
 * get hands out the texture. baked starts from the same key but tints and mirrors a copy of the
 * pixels held in sources_, and keeps the result in baked_. Sprites whose art fails go into broken_
 * and are refused from then on. The caller has to call nextFrame between frames, so that the
 * texture caches know which pictures are in use.
 */
#include "platform/sdl/SvgTextureCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "platform/render/Sprite.h"
#include "platform/sdl/ReadableTexture.h"
#include "platform/sdl/SvgRasteriser.h"

#if !SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
#error "SVG art is rasterised at its drawn size with IMG_LoadSizedSVG_RW, which needs SDL2_image 2.6"
#endif

namespace engine {

namespace {
constexpr float kSmallest = 8;
constexpr int kLargest = 4096;
// Four steps to a doubling, rounded up to whole pixels: 8, 10, 12, 14, 16, 20 and so on.
constexpr float kStepsPerOctave = 4;
constexpr int kSteadyRequests = 3;
constexpr std::size_t kMaxTrackedSizes = 1024;
// Caps on the number of pictures besides their bytes: each costs a texture object too.
constexpr std::size_t kPictures = 160;
constexpr std::size_t kBakedPictures = 64;
constexpr std::size_t kSources = 16;

Uint32 alphaFormatOf(SDL_Renderer& renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(&renderer, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            // FOURCC formats (YUV) come first because their codes don't describe packed pixels.
            // The 32 bits matter: tintPixels and mirror walk rows as Uint32, and bytesOf counts
            // four bytes a pixel.
            if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) && SDL_BITSPERPIXEL(f) == 32) return f;
        }
    return SDL_PIXELFORMAT_ARGB8888;
}

// Empty both for a file that can't be opened and for an empty one; rasterise refuses either
// without calling the rasteriser.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The SVG with its root sized width x height and told to fill it, whatever its own proportions:
// the rasteriser keeps the art's aspect, which would leave the picture short of the drawn size.
std::string stretchedTo(const std::string& svg, int width, int height) {
    static const std::regex root(R"(<svg[\s>])");
    // The leading space keeps names such as stroke-width from matching.
    static const std::regex sized(R"(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))");
    static const std::regex viewBox(R"(\sviewBox\s*=)");
    std::smatch start;
    if (!std::regex_search(svg, start, root)) return svg;
    const auto tagBegin = static_cast<std::size_t>(start.position(0));
    const std::size_t tagEnd = svg.find('>', tagBegin);
    if (tagEnd == std::string::npos) return svg;
    const std::string tag = svg.substr(tagBegin + 4, tagEnd - tagBegin - 4);
    float ownWidth = 0, ownHeight = 0;
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), sized); it != std::sregex_iterator(); ++it) {
        // The opening quote is dropped and strtof stops at the first character that isn't part of
        // a number, so "64px" reads as 64.
        const std::string value = (*it)[2].str().substr(1);
        if ((*it)[1] == "width") ownWidth = std::strtof(value.c_str(), nullptr);
        if ((*it)[1] == "height") ownHeight = std::strtof(value.c_str(), nullptr);
    }
    std::string attributes = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                             "\" preserveAspectRatio=\"none\"";
    // Without a viewBox a new width would only enlarge the canvas, not the art, so the old size
    // becomes one. Asked for 200 x 50, a root with width="64px" height="32" gets width="200"
    // height="50" and viewBox="0 0 64.000000 32.000000".
    if (!std::regex_search(tag, viewBox) && ownWidth > 0 && ownHeight > 0)
        attributes += " viewBox=\"0 0 " + std::to_string(ownWidth) + " " + std::to_string(ownHeight) + "\"";
    // The old size attributes are removed from the tag, since XML doesn't allow an attribute
    // twice.
    return svg.substr(0, tagBegin) + "<svg" + attributes + std::regex_replace(tag, sized, "") + svg.substr(tagEnd);
}

// The look's tint multiplied into every pixel, as the renderer's colour and alpha modulation would.
void tintPixels(SDL_Surface& surface, Color tint) {
    const SDL_PixelFormat& f = *surface.format;
    // Scales one channel in place, rounding down: 200 under a tint of 128 gives 200 * 128 / 255 =
    // 100, and a tint of 255 leaves it unchanged.
    const auto scaled = [](Uint32 pixel, Uint32 mask, Uint8 shift, Uint32 by) {
        return ((((pixel & mask) >> shift) * by / 255) << shift) & mask;
    };
    for (int y = 0; y < surface.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const Uint32 p = row[x];
            row[x] = scaled(p, f.Rmask, f.Rshift, tint.r) | scaled(p, f.Gmask, f.Gshift, tint.g) |
                     scaled(p, f.Bmask, f.Bshift, tint.b) | scaled(p, f.Amask, f.Ashift, tint.a);
        }
    }
}

// Works in place on 32-bit pixels. The vertical flip swaps rows up to half the height, so of 5
// rows, 0 and 4 then 1 and 3 change places and row 2 stays.
void mirror(SDL_Surface& surface, bool flipX, bool flipY) {
    auto* pixels = static_cast<Uint8*>(surface.pixels);
    const auto rowOf = [&](int y) {
        return reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch);
    };
    if (flipX)
        for (int y = 0; y < surface.h; ++y) std::reverse(rowOf(y), rowOf(y) + surface.w);
    if (flipY)
        for (int y = 0; y < surface.h / 2; ++y)
            std::swap_ranges(rowOf(y), rowOf(y) + surface.w, rowOf(surface.h - 1 - y));
}

}  // namespace

SvgTextureCache::SvgTextureCache(SDL_Renderer& renderer) : SvgTextureCache(renderer, Budget{}) {}

SvgTextureCache::SvgTextureCache(SDL_Renderer& renderer, Budget budget)
    : renderer_(renderer),
      format_(alphaFormatOf(renderer)),
      software_(softwareRenderer(renderer)),
      largestPicture_(budget.plainBytes / 4),
      textures_(kPictures, budget.plainBytes),
      baked_(kBakedPictures, budget.bakedBytes),
      sources_(kSources, budget.sourceBytes) {
    nextFrame();  // the first frame's pictures are held as every later frame's are
}

// Pictures are 32-bit pixels, in the renderer's format.
std::size_t SvgTextureCache::bytesOf(const Key& key) {
    return static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
}

// A picture as large as the budget (a full-window background) would push every other picture out
// and be made again every frame: it is made smaller, within its share, and drawn scaled.
SvgTextureCache::Key SvgTextureCache::withinShare(Key key) const {
    const std::size_t bytes = bytesOf(key);
    if (bytes <= largestPicture_) return key;
    // Bytes grow with the area, so each side shrinks by the square root of the ratio. With the
    // default budget the share is 2 MiB: 1920 x 1080 takes 8294400 bytes, the scale is about
    // 0.503, and the picture becomes 965 x 543.
    const double scale = std::sqrt(static_cast<double>(largestPicture_) / static_cast<double>(bytes));
    key.width = std::max(1, static_cast<int>(key.width * scale));
    key.height = std::max(1, static_cast<int>(key.height * scale));
    // pictureKey reads this as the sign that the picture was shrunk.
    key.exact = false;
    return key;
}

int SvgTextureCache::bucket(float pixels) {
    // Written as a negation so that NaN also ends up at the smallest size.
    if (!(pixels > kSmallest)) return static_cast<int>(kSmallest);
    // The small subtractions here and below keep rounding noise from lifting a size that is
    // already on a step: 16 stays 16, while 100 goes to step 15 and becomes 108.
    const float step = std::ceil(kStepsPerOctave * std::log2(pixels / kSmallest) - 1e-4f);
    const float size = std::ceil(kSmallest * std::exp2(step / kStepsPerOctave) - 1e-3f);
    return std::min(kLargest, static_cast<int>(size));
}

std::size_t SvgTextureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = k.sprite;
    const Color& t = k.look.tint;
    // The tint fills 32 bits and the two flips the bits below it, so looks don't overlap within
    // the number where size_t has 64 bits.
    const std::size_t look = (std::size_t{t.r} << 24 | std::size_t{t.g} << 16 | std::size_t{t.b} << 8 | t.a) << 2 |
                             std::size_t{k.look.flipX} << 1 | std::size_t{k.look.flipY};
    for (std::size_t v :
         {static_cast<std::size_t>(k.width), static_cast<std::size_t>(k.height), std::size_t{k.exact}, look})
        h = h * 1000003u ^ v;
    return h;
}

SDL_Texture* SvgTextureCache::get(SpriteId sprite, float pixelWidth, float pixelHeight) {
    const std::optional<Key> key = pictureKey(sprite, pixelWidth, pixelHeight);
    // The result of find is used unchecked: pictureKey only returns a key it has just found or
    // inserted.
    return key ? textures_.find(*key)->get() : nullptr;
}

std::uint8_t SvgTextureCache::bakedAlpha(std::uint8_t alpha) {
    // Rounds to the nearest of 16 steps: 128 falls on step 8 and gives 127, 250 on step 16 and
    // gives 255, and anything below 8 gives 0.
    const long step = std::lround(static_cast<float>(alpha) * kAlphaSteps / 255.0f);
    return static_cast<std::uint8_t>(step * 255 / kAlphaSteps);
}

SDL_Texture* SvgTextureCache::baked(SpriteId sprite, float pixelWidth, float pixelHeight, Look look) {
    look.tint.a = look.tint.a == 255 ? 255 : bakedAlpha(look.tint.a);
    if (look.tint.a == 0) return nullptr;
    const std::optional<Key> plain = pictureKey(sprite, pixelWidth, pixelHeight);
    if (!plain) return nullptr;
    // Tested after the alpha is rounded, so an unflipped white look at alpha 250 shares the plain
    // picture instead of baking a copy of it.
    if (look == Look{}) return textures_.find(*plain)->get();
    Key key = *plain;
    key.look = look;
    if (TexturePtr* hit = baked_.find(key)) return hit->get();
    SDL_Surface* source = sourceOf(*plain);
    // Tinting and mirroring overwrite pixels, so they work on a duplicate and the source stays
    // plain for other looks.
    SurfacePtr copy(source ? SDL_DuplicateSurface(source) : nullptr);
    if (!copy) return nullptr;
    tintPixels(*copy, look.tint);
    mirror(*copy, look.flipX, look.flipY);
    TexturePtr texture = textureOf(*copy, sprite);
    return texture ? baked_.insert(key, std::move(texture), bytesOf(key)).get() : nullptr;
}

// The plain picture's pixels, kept for the looks baked from it (a texture can't be read back).
SDL_Surface* SvgTextureCache::sourceOf(const Key& plain) {
    if (SurfacePtr* hit = sources_.find(plain)) return hit->get();
    // make keeps only the texture, so the first look baked at a size rasterises the art again;
    // later looks reuse these pixels while they are kept.
    SurfacePtr surface = rasterise(plain.sprite, plain.width, plain.height);
    return surface ? sources_.insert(plain, std::move(surface), bytesOf(plain)).get() : nullptr;
}

std::optional<SvgTextureCache::Key> SvgTextureCache::pictureKey(SpriteId sprite, float pixelWidth, float pixelHeight) {
    // A broken sprite stops here, before its file is read or an error logged again.
    if (broken_.count(sprite) || !SpriteLibrary::has(sprite)) return std::nullopt;
    // A size held for a few frames gets a picture of its own, copied without scaling: a scaled
    // copy costs several times more on a software renderer.
    const int ew = std::max(1, static_cast<int>(std::lround(pixelWidth)));
    const int eh = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    const Key exact{sprite, ew, eh, true};
    // A shrunk picture is made on the first request, without counting. It has no stepped size to
    // fall back on, so a failure marks the sprite broken.
    if (const Key shared = withinShare(exact); !shared.exact) {
        if (textures_.find(shared) || make(shared)) return shared;
        broken_.insert(sprite);
        return std::nullopt;
    }
    if (textures_.find(exact)) return exact;
    // Counts requests, not frames: the first two for a size fall through to the stepped picture
    // below, and the third makes the exact one. If that fails, the stepped picture still serves.
    if (++steadyRequests_[exact] >= kSteadyRequests) {
        steadyRequests_.erase(exact);
        if (make(exact)) return exact;
    }
    // Dropping every count only delays an exact picture, as its size starts counting from zero
    // again.
    if (steadyRequests_.size() > kMaxTrackedSizes) steadyRequests_.clear();  // an animation's passing sizes
    const Key key{sprite, bucket(pixelWidth), bucket(pixelHeight), false};
    if (textures_.find(key)) return key;
    if (make(key)) return key;
    broken_.insert(sprite);
    return std::nullopt;
}

bool SvgTextureCache::make(const Key& key) {
    SurfacePtr surface = rasterise(key.sprite, key.width, key.height);
    TexturePtr texture = surface ? textureOf(*surface, key.sprite) : nullptr;
    if (!texture) return false;
    textures_.insert(key, std::move(texture), bytesOf(key));
    return true;
}

// sources_ isn't moved on: its pixels are read only while a look is baked, not drawn.
void SvgTextureCache::nextFrame() {
    textures_.nextFrame();
    baked_.nextFrame();
}

SurfacePtr SvgTextureCache::rasterise(SpriteId sprite, int width, int height) {
    const std::string path = SpriteLibrary::filePath(sprite);
    const std::string svg = stretchedTo(fileText(path), width, height);
    SurfacePtr surface = svg.empty() ? nullptr : rasteriseSvgText(svg, width, height);
    // Once in the renderer's own format: drawing then needs no channel swaps.
    SurfacePtr own(surface ? SDL_ConvertSurfaceFormat(surface.get(), format_, 0) : nullptr);
    // Catches a missing file, a failed rasterisation and a failed conversion alike.
    if (!own) {
        spdlog::error("Art of sprite '{}' ({}) couldn't be drawn: {}", SpriteLibrary::nameOf(sprite), path,
                      svg.empty() ? "no such file" : SDL_GetError());
        return nullptr;
    }
    // Pictures that came from the disk cache count too; failures don't.
    ++rasterisations_;
    return own;
}

// Returns null on failure after logging it. For a plain picture that can mark the sprite broken;
// for a baked one the next draw simply tries again.
TexturePtr SvgTextureCache::textureOf(SDL_Surface& surface, SpriteId sprite) {
    TexturePtr texture = readableTexture(renderer_, surface, software_);
    if (!texture)
        spdlog::error("Art of sprite '{}' couldn't be made a texture: {}", SpriteLibrary::nameOf(sprite),
                      SDL_GetError());
    return texture;
}

}  // namespace engine
