#pragma once
// Text rendered by SDL_ttf with DejaVu Sans, kept as white textures that the renderer tints:
// a fade changes only the colour, so it reuses the texture. Fonts are opened once per pixel size.
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlDeleter.h"

namespace engine {

struct TextTexture {
    TexturePtr texture;
    int width = 0;
    int height = 0;
};

class TextTextureCache {
public:
    explicit TextTextureCache(SDL_Renderer& renderer);

    // Null for empty text or when no font could be read. Lines wrap at wrapWidth (0: only at
    // line breaks) and align inside the text block.
    const TextTexture* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);

private:
    TTF_Font* font(int pixelSize, bool bold);
    TextTexture render(TTF_Font& font, const std::string& text, int wrapWidth, TextAlign align);

    SDL_Renderer& renderer_;
    std::vector<char> regular_;  // font files, read once; the fonts read from them
    std::vector<char> bold_;
    LruCache<FontPtr> fonts_;
    LruCache<TextTexture> texts_;
};

}  // namespace engine
