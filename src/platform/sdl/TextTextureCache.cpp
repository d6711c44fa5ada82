#include "platform/sdl/TextTextureCache.h"

#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

// The system's DejaVu (the package depends on fonts-dejavu-core).
std::vector<char> readFont(const std::string& file) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/" + file, std::ios::binary);
    if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    spdlog::error("Font {} not found: text will not be drawn (install fonts-dejavu-core)", file);
    return {};
}

int wrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

TextTextureCache::TextTextureCache(SDL_Renderer& renderer)
    : renderer_(renderer),
      regular_(readFont("DejaVuSans.ttf")),
      bold_(readFont("DejaVuSans-Bold.ttf")),
      fonts_(12),
      texts_(256) {}

TTF_Font* TextTextureCache::font(int pixelSize, bool bold) {
    const std::vector<char>& data = bold ? bold_ : regular_;
    if (data.empty()) return nullptr;
    const std::string key = (bold ? "b" : "r") + std::to_string(pixelSize);
    if (FontPtr* hit = fonts_.find(key)) return hit->get();
    FontPtr opened(TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, pixelSize));
    if (!opened) {
        spdlog::error("Font at {} px couldn't be opened: {}", pixelSize, TTF_GetError());
        return nullptr;
    }
    return fonts_.insert(key, std::move(opened)).get();
}

const TextTexture* TextTextureCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                         TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "/" +
                            std::to_string(static_cast<int>(align)) + "/" + text;
    if (const TextTexture* hit = texts_.find(key)) return hit;
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    TextTexture rendered = render(*f, text, wrapWidth, align);
    if (!rendered.texture) return nullptr;
    return &texts_.insert(key, std::move(rendered));
}

TextTexture TextTextureCache::render(TTF_Font& font, const std::string& text, int wrapWidth, TextAlign align) {
    TTF_SetFontWrappedAlign(&font, wrappedAlign(align));
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(&font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(wrapWidth)));
    TexturePtr texture(surface ? SDL_CreateTextureFromSurface(&renderer_, surface.get()) : nullptr);
    if (!texture) {
        spdlog::error("Text '{}' couldn't be rendered: {}", text, SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return {std::move(texture), surface->w, surface->h};
}

}  // namespace engine
