#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/render/FillShape.h"
#include "platform/sdl/PngImage.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/sdl/SvgTextureCache.h"
#include "platform/sdl/TextTextureCache.h"

namespace engine {

namespace {

constexpr Color kMissingArt{255, 0, 255, 255};

RendererPtr createRenderer(SDL_Window& window, bool offscreen) {
    const Uint32 flags = offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    RendererPtr renderer(SDL_CreateRenderer(&window, -1, flags));
    if (!renderer && !offscreen) renderer.reset(SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) throw std::runtime_error(std::string("no renderer for the window: ") + SDL_GetError());
    return renderer;
}

// Plain rectangles and missing art are this pixel, tinted.
TexturePtr whitePixel(SDL_Renderer& renderer) {
    TexturePtr texture(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
    if (!texture) throw std::runtime_error(std::string("no texture: ") + SDL_GetError());
    const Uint32 white = 0xffffffffu;
    SDL_UpdateTexture(texture.get(), nullptr, &white, sizeof white);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

void tintTexture(SDL_Texture& texture, Color tint) {
    SDL_SetTextureColorMod(&texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(&texture, tint.a);
}

// Whole texels from `from` (0..1) over `size`: at least one, never past the texture's end.
std::pair<int, int> texelSpan(float from, float size, int texels) {
    const int start = std::clamp(static_cast<int>(std::lround(from * static_cast<float>(texels))), 0, texels - 1);
    const int end =
        std::clamp(static_cast<int>(std::lround((from + size) * static_cast<float>(texels))), start + 1, texels);
    return {start, end - start};
}

bool isRadial(FillMethod fill) {
    return fill == FillMethod::Radial90 || fill == FillMethod::Radial180 || fill == FillMethod::Radial360;
}

// The kept ground in the window's own format where the renderer allows it: copying it to the
// screen is then a plain copy, without converting every pixel.
TexturePtr groundTexture(SDL_Renderer& renderer, int w, int h) {
    SDL_Window* window = SDL_RenderGetWindow(&renderer);
    const Uint32 own = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    if (own != SDL_PIXELFORMAT_UNKNOWN) {
        if (TexturePtr texture{SDL_CreateTexture(&renderer, own, SDL_TEXTUREACCESS_TARGET, w, h)}) return texture;
    }
    return TexturePtr(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
}

// Whatever the turn about its centre, the rectangle stays within its circumscribed circle.
Rect turnedBounds(const Rect& d) {
    const float radius = std::hypot(d.w, d.h) * 0.5f;
    return {d.x + d.w * 0.5f - radius, d.y + d.h * 0.5f - radius, 2 * radius, 2 * radius};
}

SDL_RendererFlip flipOf(const SpriteDraw& draw) {
    return static_cast<SDL_RendererFlip>((draw.flipX ? SDL_FLIP_HORIZONTAL : 0) | (draw.flipY ? SDL_FLIP_VERTICAL : 0));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window& window, bool offscreen)
    : renderer_(createRenderer(window, offscreen)),
      white_(whitePixel(*renderer_)),
      art_(std::make_unique<SvgTextureCache>(*renderer_)),
      text_(std::make_unique<TextTextureCache>(*renderer_)),
      canvas_(SoftwareCanvas::over(*renderer_, window)),
      offscreen_(offscreen) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) spdlog::info("Rendering with SDL's {} renderer", info.name);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::damage(Rect area) {
    if (canvas_) canvas_->damage(area);
}

int SdlRenderer::svgRasterisations() const { return art_->rasterisations(); }

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::beginFrame(Color clear) {
    if (canvas_) canvas_->beginFrame();
    if (canvas_ && canvas_->clear(clear)) return;
    SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_.get());
}

// With our own canvas the ground is drawn straight to the screen and kept in plain memory: no
// texture target, and restoring it is a row copy.
void SdlRenderer::beginGround(Color clear) {
    if (canvas_ && canvas_->active()) {
        ground_.reset();
        beginFrame(clear);
        return;
    }
    int w = 0, h = 0, tw = 0, th = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    if (ground_) SDL_QueryTexture(ground_.get(), nullptr, nullptr, &tw, &th);
    if (!ground_ || tw != w || th != h) {
        ground_ = groundTexture(*renderer_, w, h);
        if (ground_) SDL_SetTextureBlendMode(ground_.get(), SDL_BLENDMODE_NONE);
    }
    // Without a kept picture the ground goes straight to the screen.
    if (ground_ && SDL_SetRenderTarget(renderer_.get(), ground_.get()) != 0) ground_.reset();
    beginFrame(clear);
}

void SdlRenderer::endGround() {
    if (canvas_ && canvas_->active()) canvas_->keepGround();
    if (!ground_) return;
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    drawGround();
}

bool SdlRenderer::drawGround() {
    if (canvas_ && canvas_->active()) return canvas_->restoreGround();
    if (!ground_) return false;
    int w = 0, h = 0, tw = 0, th = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SDL_QueryTexture(ground_.get(), nullptr, nullptr, &tw, &th);
    if (tw != w || th != h) return false;
    // Opaque: a plain copy, the cheapest way to cover the screen.
    SDL_RenderCopy(renderer_.get(), ground_.get(), nullptr, nullptr);
    return true;
}

void SdlRenderer::drawSprite(const SpriteDraw& draw) {
    if (draw.dst.w <= 0 || draw.dst.h <= 0 || draw.tint.a == 0) return;
    if (draw.fill != FillMethod::None && draw.fillAmount <= 0) return;
    SpriteDraw drawn = draw;  // a baked picture takes over the tint and the flips
    Color tint = draw.tint;
    SDL_Texture* texture = pictureOf(drawn, tint);
    if (isRadial(draw.fill)) {
        radialFillFan(draw.fill, draw.fillAmount, draw.fillOrigin, draw.fillClockwise, fan_);
        drawFan(*texture, draw, tint);
        return;
    }
    const Rect shown =
        draw.fill == FillMethod::None ? Rect{0, 0, 1, 1} : linearFillRect(draw.fill, draw.fillAmount, draw.fillOrigin);
    if (texture == white_.get() && draw.rotationDegrees == 0) {
        fillRegion(shown, draw.dst, tint);
        return;
    }
    tintTexture(*texture, tint);
    copyRegion(*texture, shown, drawn);
}

// An unturned plain rectangle as a blended fill: the same pixels as stretching the white pixel,
// without the software renderer's scaled, tinted copy through a temporary surface of the whole size.
void SdlRenderer::fillRegion(Rect unit, const Rect& d, Color tint) {
    const SDL_FRect dst{d.x + unit.x * d.w, d.y + (1 - unit.y - unit.h) * d.h, unit.w * d.w, unit.h * d.h};
    if (dst.w <= 0 || dst.h <= 0) return;
    damage({dst.x, dst.y, dst.w, dst.h});
    // The whole pixels SDL's software renderer fills for this rectangle.
    const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                         std::max(static_cast<int>(dst.h), 1)};
    if (canvas_ && canvas_->fill(whole, tint)) return;
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), tint.r, tint.g, tint.b, tint.a);
    SDL_RenderFillRectF(renderer_.get(), &dst);
}

SDL_Texture* SdlRenderer::pictureOf(SpriteDraw& draw, Color& tint) {
    if (draw.sprite == kNoSprite) return white_.get();
    if (SDL_Texture* art = bakedArt(draw, tint)) return art;
    if (SDL_Texture* art = art_->get(draw.sprite, draw.dst.w, draw.dst.h)) return art;
    tint = kMissingArt.withAlpha(tint.a / 255.0f);
    return white_.get();
}

// Art with the draw's tint and mirroring baked into its picture, drawn then untinted and unflipped:
// a plain blended copy in place of SDL modulating or flipping every pixel. Null where the draw keeps
// the slow path: a turn or a radial fill (they map the picture themselves), or a faint tint; and
// wherever our own canvas draws, which tints and mirrors as it copies at the cost of a plain copy.
SDL_Texture* SdlRenderer::bakedArt(SpriteDraw& draw, Color& tint) {
    if (draw.rotationDegrees != 0 || isRadial(draw.fill) || (canvas_ && canvas_->active())) return nullptr;
    if (tint == Color::white() && !draw.flipX && !draw.flipY) return nullptr;
    SDL_Texture* art = art_->baked(draw.sprite, draw.dst.w, draw.dst.h, {tint, draw.flipX, draw.flipY});
    if (!art) return nullptr;
    tint = Color::white();
    draw.flipX = draw.flipY = false;
    return art;
}

// Draws the part `unit` of the picture (unit square, y up) where it lies in the destination;
// the turn stays about the centre of the whole destination.
void SdlRenderer::copyRegion(SDL_Texture& texture, Rect unit, const SpriteDraw& draw) {
    int tw = 0, th = 0;
    SDL_QueryTexture(&texture, nullptr, nullptr, &tw, &th);
    const Rect& d = draw.dst;
    const SDL_FRect dst{d.x + unit.x * d.w, d.y + (1 - unit.y - unit.h) * d.h, unit.w * d.w, unit.h * d.h};
    if (dst.w <= 0 || dst.h <= 0) return;
    const float u = draw.flipX ? 1 - unit.x - unit.w : unit.x;
    const float v = draw.flipY ? unit.y : 1 - unit.y - unit.h;
    const auto [sx, sw] = texelSpan(u, unit.w, tw);
    const auto [sy, sh] = texelSpan(v, unit.h, th);
    const SDL_Rect src{sx, sy, sw, sh};
    const SDL_FPoint centre{d.x + d.w * 0.5f - dst.x, d.y + d.h * 0.5f - dst.y};
    damage(draw.rotationDegrees == 0 ? Rect{dst.x, dst.y, dst.w, dst.h} : turnedBounds(d));
    if (draw.rotationDegrees == 0) {
        // Whole pixels and the picture's own size make a plain copy, the fast path of every renderer;
        // other sizes cover the pixels SDL's software renderer covers for the rectangle.
        const SDL_Rect rounded{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                               static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
        const bool ownSize = rounded.w == src.w && rounded.h == src.h;
        const SDL_Rect whole = ownSize ? rounded
                                       : SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y),
                                                  static_cast<int>(dst.w), static_cast<int>(dst.h)};
        if (canvas_ && canvas_->copy(texture, src, whole, draw.flipX, draw.flipY)) return;
        if (!draw.flipX && !draw.flipY) {
            if (ownSize)
                SDL_RenderCopy(renderer_.get(), &texture, &src, &whole);
            else
                SDL_RenderCopyF(renderer_.get(), &texture, &src, &dst);
            return;
        }
    }
    SDL_RenderCopyExF(renderer_.get(), &texture, &src, &dst, draw.rotationDegrees, &centre, flipOf(draw));
}

// A radial fill as textured triangles, turned about the destination's centre.
void SdlRenderer::drawFan(SDL_Texture& texture, const SpriteDraw& draw, Color tint) {
    tintTexture(texture, Color::white());  // the vertex colour carries the tint
    const Rect& d = draw.dst;
    const float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
    const float radians = draw.rotationDegrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    vertices_.clear();
    for (Vec2 p : fan_) {
        const float x = d.x + p.x * d.w - cx, y = d.y + (1 - p.y) * d.h - cy;
        vertices_.push_back({{cx + x * c - y * s, cy + x * s + y * c},
                             {tint.r, tint.g, tint.b, tint.a},
                             {draw.flipX ? 1 - p.x : p.x, draw.flipY ? p.y : 1 - p.y}});
    }
    damage(turnedBounds(d));
    indices_.clear();
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_.get(), &texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void SdlRenderer::drawText(const TextDraw& draw) {
    if (draw.color.a == 0) return;
    // Lines break where the text has its line breaks: the UI lays them out with this font's metrics.
    const TextTexture* text =
        text_->get(draw.text, static_cast<int>(std::lround(draw.fontSize)), draw.bold, draw.align);
    if (!text) return;
    float x = draw.box.x + (draw.box.w - static_cast<float>(text->width)) * 0.5f;
    if (draw.align == TextAlign::Left) x = draw.box.x;
    if (draw.align == TextAlign::Right) x = draw.box.x + draw.box.w - static_cast<float>(text->width);
    const float y = draw.box.y + (draw.box.h - static_cast<float>(text->height)) * 0.5f;
    // Whole pixels keep the glyphs sharp.
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(text->width),
                        static_cast<float>(text->height)};
    damage({dst.x, dst.y, dst.w, dst.h});
    tintTexture(*text->texture, draw.color);
    const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), text->width, text->height};
    if (canvas_ && canvas_->copy(*text->texture, {0, 0, text->width, text->height}, whole)) return;
    SDL_RenderCopyF(renderer_.get(), text->texture.get(), nullptr, &dst);
}

// Whole pixels, covering every pixel the area touches; our own canvas reads the same limit back.
void SdlRenderer::setClip(const std::optional<Rect>& area) {
    if (!area) {
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(area->x)), y0 = static_cast<int>(std::floor(area->y));
    const int x1 = static_cast<int>(std::ceil(area->x + area->w)), y1 = static_cast<int>(std::ceil(area->y + area->h));
    const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_.get(), &clip);
}

TextMetrics& SdlRenderer::textMetrics() { return *text_; }

void SdlRenderer::endFrame() {
    if (art_) art_->nextFrame();
    // Offscreen, nobody sees a presented frame: it stays in the buffer and is read back only
    // when a pixel or a screenshot is asked for (presenting would leave the buffer undefined).
    if (offscreen_) {
        frameRead_ = false;
        return;
    }
    SDL_RenderPresent(renderer_.get());
}

void SdlRenderer::readFrameOnce() {
    if (frameRead_ || !offscreen_) return;
    readFrame();
    frameRead_ = true;
}

void SdlRenderer::readFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    frame_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, frame_.data(), w * 4) != 0) {
        spdlog::error("The frame couldn't be read back: {}", SDL_GetError());
        w = h = 0;
    }
    frameWidth_ = w;
    frameHeight_ = h;
}

Color SdlRenderer::readPixel(int x, int y) {
    readFrameOnce();
    if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return Color::clear();
    const std::uint8_t* p =
        &frame_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth_) + static_cast<std::size_t>(x)) *
                4];
    return {p[0], p[1], p[2], p[3]};
}

bool SdlRenderer::saveScreenshot(const std::string& pngPath) {
    readFrameOnce();
    if (frameWidth_ == 0) {
        spdlog::error("No frame to save to {}: screenshots are taken offscreen, after a frame is drawn", pngPath);
        return false;
    }
    const std::string error = PngImage::save(pngPath, frameWidth_, frameHeight_, frame_);
    if (!error.empty()) spdlog::error("Screenshot {} couldn't be written: {}", pngPath, error);
    return error.empty();
}

}  // namespace engine
