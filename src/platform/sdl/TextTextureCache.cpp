/*
 * Renders text to textures with SDL_ttf and keeps them, along with the opened fonts, for later
 * draws. get looks a text up by content, size, weight and alignment, and on a miss takes the font
 * from font and has render draw it. The measuring methods share those fonts but make no texture.
 * Where no font can be had, get returns null and the measures return 0.
 */
#include "platform/sdl/TextTextureCache.h"

#include <fstream>

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include "platform/sdl/ReadableTexture.h"

namespace engine {

namespace {

// The system's DejaVu (the package depends on fonts-dejavu-core). Each pixel size opens the file
// itself, and FreeType reads only the parts it needs: a copy of both files in memory cost 1.4 MB.
std::string fontPath(const std::string& file) {
    std::string path = "/usr/share/fonts/truetype/dejavu/" + file;
    // Opening the file is the test that it exists. The constructor asks once per font, so a
    // missing one is logged once and its empty path makes font return null quietly.
    if (std::ifstream(path, std::ios::binary)) return path;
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
      software_(softwareRenderer(renderer)),
      regular_(fontPath("DejaVuSans.ttf")),
      bold_(fontPath("DejaVuSans-Bold.ttf")),
      fonts_(12),
      texts_(256) {}

TTF_Font* TextTextureCache::font(int pixelSize, bool bold) {
    const std::string& path = bold ? bold_ : regular_;
    if (path.empty()) return nullptr;
    // Size and weight share one number: 14 px is 28 regular and 29 bold.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (FontPtr* hit = fonts_.find(key)) return hit->get();
    FontPtr opened(TTF_OpenFont(path.c_str(), pixelSize));
    if (!opened) {
        spdlog::error("Font at {} px couldn't be opened: {}", pixelSize, TTF_GetError());
        return nullptr;
    }
    return fonts_.insert(key, std::move(opened)).get();
}

std::size_t TextTextureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    for (int v : {k.pixelSize, k.bold ? 1 : 0, static_cast<int>(k.align)})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

const TextTexture* TextTextureCache::get(std::string_view text, int pixelSize, bool bold, TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // probe_ is a member so that its string keeps its capacity, sparing most lookups an
    // allocation.
    probe_.text.assign(text);
    probe_.pixelSize = pixelSize;
    probe_.bold = bold;
    probe_.align = align;
    if (const TextTexture* hit = texts_.find(probe_)) return hit;
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    TextTexture rendered = render(*f, probe_.text, align);
    // A failure isn't kept, so the next call tries again.
    if (!rendered.texture) return nullptr;
    return &texts_.insert(probe_, std::move(rendered));
}

float TextTextureCache::lineWidth(std::string_view line, int pixelSize, bool bold) {
    TTF_Font* f = pixelSize > 0 ? font(pixelSize, bold) : nullptr;
    int w = 0;
    // A string_view needn't end in a null character, which TTF_SizeUTF8 relies on.
    measured_.assign(line);
    if (!f || TTF_SizeUTF8(f, measured_.c_str(), &w, nullptr) != 0) return 0;
    return static_cast<float>(w);
}

float TextTextureCache::lineHeight(int pixelSize, bool bold) {
    TTF_Font* f = pixelSize > 0 ? font(pixelSize, bold) : nullptr;
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0;
}

TextTexture TextTextureCache::render(TTF_Font& font, const std::string& text, TextAlign align) {
    // The alignment is state of the font, which texts of other alignments share, so it is set
    // before each rendering.
    TTF_SetFontWrappedAlign(&font, wrappedAlign(align));
    // White takes on any colour by modulation, which is why the key holds no colour. A wrap width
    // of 0 breaks lines only at newlines.
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(&font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    TexturePtr texture(surface ? readableTexture(renderer_, *surface, software_) : nullptr);
    if (!texture) {
        spdlog::error("Text '{}' couldn't be rendered: {}", text, SDL_GetError());
        return {};
    }
    return {std::move(texture), surface->w, surface->h};
}

}  // namespace engine
