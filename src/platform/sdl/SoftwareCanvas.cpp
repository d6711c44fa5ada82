#include "platform/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

// More boxes than this in one frame and the next restore copies the whole screen.
constexpr std::size_t kMostBoxes = 1024;

// The 32-bit layouts the rows blend: 8-bit channels, alpha (or the unused byte) in the fourth.
bool layoutOf(Uint32 format, int& r, int& g, int& b, int& a) {
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    if (SDL_ISPIXELFORMAT_FOURCC(format) || !SDL_PixelFormatEnumToMasks(format, &bpp, &rm, &gm, &bm, &am) || bpp != 32)
        return false;
    const auto shiftOf = [](Uint32 mask) {
        for (int shift = 0; shift < 32; shift += 8)
            if (mask == 0xffu << shift) return shift;
        return -1;
    };
    r = shiftOf(rm);
    g = shiftOf(gm);
    b = shiftOf(bm);
    if (r < 0 || g < 0 || b < 0) return false;
    a = am ? shiftOf(am) : 48 - r - g - b;  // the byte the colours leave free
    return a >= 0 && a < 32 && ((1 << r | 1 << g | 1 << b | 1 << a) == (1 << 0 | 1 << 8 | 1 << 16 | 1 << 24));
}

// A coordinate as a whole pixel, far-off and invalid values held within reach.
int wholePixel(float v, bool up) {
    const float held = v > -1e6f ? std::min(v, 1e6f) : -1e6f;
    return static_cast<int>(up ? std::ceil(held) : std::floor(held));
}

Uint32* rowAt(void* pixels, int pitch, int x, int y) {
    return static_cast<Uint32*>(pixels) + static_cast<std::ptrdiff_t>(y) * (pitch / 4) + x;
}

}  // namespace

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::over(SDL_Renderer& renderer, SDL_Window& window) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return nullptr;
    if (!SDL_GetWindowSurface(&window)) return nullptr;
    return std::make_unique<SoftwareCanvas>(renderer, window);
}

SoftwareCanvas::SoftwareCanvas(SDL_Renderer& renderer, SDL_Window& window) : renderer_(renderer), window_(window) {
    refresh();
    damaged_.reserve(kMostBoxes);
    if (surface_)
        spdlog::info("Fills and copies, scaled or tinted too, are blended in our own rows ({})",
                     static_cast<int>(kernel_));
}

void SoftwareCanvas::beginFrame() {
    refresh();
    wholeScreen_ = true;
    damaged_.clear();
}

// Picks up the window's surface, which a resize replaces.
void SoftwareCanvas::refresh() {
    surface_ = SDL_GetWindowSurface(&window_);
    if (!surface_ || SDL_MUSTLOCK(surface_)) {
        surface_ = nullptr;
        return;
    }
    if (surface_->format->format == layout_.format) return;
    Layout layout;
    layout.format = surface_->format->format;
    if (!layoutOf(layout.format, layout.r, layout.g, layout.b, layout.a)) {
        surface_ = nullptr;
        return;
    }
    layout_ = layout;
    checkedFormat_ = 0;
}

// Only while SDL draws to the screen too; its queued commands go first.
bool SoftwareCanvas::drawable() {
    if (!surface_ || SDL_GetRenderTarget(&renderer_)) return false;
    SDL_RenderFlush(&renderer_);
    return true;
}

// The surface, or the part of it SDL's clip rectangle leaves to draw in.
SDL_Rect SoftwareCanvas::bounds() const {
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    if (!SDL_RenderIsClipEnabled(&renderer_)) return whole;
    SDL_Rect clip, shown;
    SDL_RenderGetClipRect(&renderer_, &clip);
    return SDL_IntersectRect(&whole, &clip, &shown) ? shown : SDL_Rect{0, 0, 0, 0};
}

bool SoftwareCanvas::fill(const SDL_Rect& rect, Color colour) {
    if (!drawable()) return false;
    const SDL_Rect bounds = this->bounds();
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&rect, &bounds, &clipped)) return true;
    const std::uint32_t pixel = pixelOf(colour);
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y)
        blendrows::fill(kernel_, rowAt(surface_->pixels, surface_->pitch, clipped.x, y), pixel, clipped.w, layout_.a);
    return true;
}

bool SoftwareCanvas::clear(Color colour) {
    if (!drawable()) return false;
    const std::uint32_t pixel = pixelOf(colour);
    for (int y = 0; y < surface_->h; ++y)
        std::fill_n(rowAt(surface_->pixels, surface_->pitch, 0, y), surface_->w, pixel);
    return true;
}

std::uint32_t SoftwareCanvas::pixelOf(Color colour) const {
    const auto at = [](Uint8 v, int shift) { return static_cast<std::uint32_t>(v) << shift; };
    return at(colour.r, layout_.r) | at(colour.g, layout_.g) | at(colour.b, layout_.b) | at(colour.a, layout_.a);
}

// A picture blends here when its channels lie where the surface's do and it carries alpha.
bool SoftwareCanvas::matches(std::uint32_t textureFormat) {
    if (textureFormat == checkedFormat_) return checkedMatch_;
    int r = 0, g = 0, b = 0, a = 0;
    Uint32 am = 0, unused = 0;
    int bpp = 0;
    checkedMatch_ = layoutOf(textureFormat, r, g, b, a) &&
                    SDL_PixelFormatEnumToMasks(textureFormat, &bpp, &unused, &unused, &unused, &am) && am != 0 &&
                    r == layout_.r && g == layout_.g && b == layout_.b && a == layout_.a;
    checkedFormat_ = textureFormat;
    return checkedMatch_;
}

// Whether this canvas draws the picture, and the modulation to draw it with (one byte a channel).
bool SoftwareCanvas::readable(SDL_Texture& texture, bool scaled, std::uint32_t& factors) {
    Uint32 format = 0;
    int access = 0;
    Uint8 r = 0, g = 0, b = 0, alpha = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scaling = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(&texture, &format, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        !matches(format))
        return false;
    if (SDL_GetTextureBlendMode(&texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
    if (scaled && (SDL_GetTextureScaleMode(&texture, &scaling) != 0 || scaling != SDL_ScaleModeLinear)) return false;
    SDL_GetTextureColorMod(&texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(&texture, &alpha);
    factors = pixelOf({r, g, b, alpha});
    return true;
}

bool SoftwareCanvas::copy(SDL_Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY) {
    const bool scaled = src.w != dst.w || src.h != dst.h;
    std::uint32_t factors = 0;
    if (!surface_ || src.w <= 0 || src.h <= 0 || !readable(texture, scaled, factors) || !drawable()) return false;
    const SDL_Rect bounds = this->bounds();
    SDL_Rect shown;
    if (dst.w <= 0 || dst.h <= 0 || !SDL_IntersectRect(&dst, &bounds, &shown)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(&texture, &src, &pixels, &pitch) != 0) return false;
    if (scaled || flipX || flipY) {
        resample(pixels, pitch, src, dst, shown, flipX, flipY, factors);
    } else {
        for (int y = 0; y < shown.h; ++y)
            blendRow(rowAt(surface_->pixels, surface_->pitch, shown.x, shown.y + y),
                     rowAt(pixels, pitch, shown.x - dst.x, shown.y - dst.y + y), shown.w, factors);
    }
    SDL_UnlockTexture(&texture);
    return true;
}

// The shown part of the destination, row by row: the two source rows a destination row falls
// between mixed into one line, sampled at the shown columns, then blended.
void SoftwareCanvas::resample(const void* pixels, int pitch, const SDL_Rect& src, const SDL_Rect& dst,
                              const SDL_Rect& shown, bool flipX, bool flipY, std::uint32_t factors) {
    const bool sampled = src.w != dst.w || flipX;
    scalerows::taps(src.h, dst.h, shown.y - dst.y, shown.h, flipY, rows_);
    if (sampled) scalerows::taps(src.w, dst.w, shown.x - dst.x, shown.w, flipX, columns_);
    out_.resize(static_cast<std::size_t>(shown.w));
    const std::ptrdiff_t stride = pitch / 4;
    for (int y = 0; y < shown.h; ++y) {
        const scalerows::Tap& row = rows_[static_cast<std::size_t>(y)];
        const auto* top = static_cast<const std::uint32_t*>(pixels) + row.index * stride;
        if (sampled) {
            // The whole source row mixed, its last pixel repeated once past the end for the taps.
            line_.resize(static_cast<std::size_t>(src.w) + 1);
            mixRows(line_.data(), top, top + stride, src.w, row.weight);
            line_.back() = line_[line_.size() - 2];
            scalerows::sample(kernel_, out_.data(), line_.data(), columns_.data(), shown.w);
        } else {
            const int from = shown.x - dst.x;
            mixRows(out_.data(), top + from, top + stride + from, shown.w, row.weight);
        }
        blendRow(rowAt(surface_->pixels, surface_->pitch, shown.x, shown.y + y), out_.data(), shown.w, factors);
    }
}

// Modulation in the same pass as the blend: a tinted copy costs little more than a plain one.
void SoftwareCanvas::blendRow(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t factors) const {
    if (factors == pixelOf({255, 255, 255, 255}))
        blendrows::blend(kernel_, dst, src, count, layout_.a);
    else
        blendrows::blendTinted(kernel_, dst, src, count, layout_.a, factors);
}

// A source row mixed with the one below; the one below is read only where it weighs.
void SoftwareCanvas::mixRows(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* below, int count,
                             int weight) const {
    if (weight == 0)
        std::copy_n(top, count, out);
    else
        scalerows::mix(kernel_, out, top, below, count, weight);
}

void SoftwareCanvas::keepGround() {
    if (!drawable()) return;
    groundWidth_ = surface_->w;
    groundHeight_ = surface_->h;
    const std::size_t row = static_cast<std::size_t>(groundWidth_);
    ground_.resize(row * static_cast<std::size_t>(groundHeight_));
    for (int y = 0; y < groundHeight_; ++y)
        std::memcpy(&ground_[static_cast<std::size_t>(y) * row], rowAt(surface_->pixels, surface_->pitch, 0, y),
                    row * sizeof(std::uint32_t));
    groundSurface_ = surface_;
    wholeScreen_ = false;
    damaged_.clear();
}

bool SoftwareCanvas::restoreGround() {
    refresh();
    if (!surface_ || surface_->w != groundWidth_ || surface_->h != groundHeight_ || ground_.empty() || !drawable())
        return false;
    long long area = 0;
    for (const Box& b : damaged_) area += static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
    if (wholeScreen_ || surface_ != groundSurface_ || area >= static_cast<long long>(groundWidth_) * groundHeight_) {
        restoreRows(0, 0, groundWidth_, groundHeight_);
    } else {
        for (const Box& b : damaged_)
            restoreRows(std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, groundWidth_),
                        std::min(b.y1, groundHeight_));
    }
    groundSurface_ = surface_;
    wholeScreen_ = false;
    damaged_.clear();
    return true;
}

void SoftwareCanvas::restoreRows(int x0, int y0, int x1, int y1) {
    if (x1 <= x0) return;
    const std::size_t row = static_cast<std::size_t>(groundWidth_);
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (int y = y0; y < y1; ++y)
        std::memcpy(rowAt(surface_->pixels, surface_->pitch, x0, y),
                    &ground_[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x0)], bytes);
}

// Whole pixels around the area, one more on each side for the filtering of scaled copies.
void SoftwareCanvas::damage(Rect area) {
    if (damaged_.size() >= kMostBoxes) {
        wholeScreen_ = true;
        return;
    }
    damaged_.push_back({wholePixel(area.x, false) - 1, wholePixel(area.y, false) - 1,
                        wholePixel(area.x + area.w, true) + 1, wholePixel(area.y + area.h, true) + 1});
}

}  // namespace engine
