#pragma once
// Text rendered by SDL_ttf with DejaVu Sans, kept as white textures that the renderer tints:
// a fade changes only the colour, so it reuses the texture. Fonts are opened once per pixel size.
// It measures text with the same fonts, so that labels lay out as they are drawn.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"
#include "platform/render/TextMetrics.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlDeleter.h"

namespace engine {

struct TextTexture {
    TexturePtr texture;
    int width = 0;
    int height = 0;
};

class TextTextureCache : public TextMetrics {
public:
    explicit TextTextureCache(SDL_Renderer& renderer);

    // Null for empty text or when no font could be read. Lines break at the text's line breaks
    // only and align inside the text block.
    const TextTexture* get(std::string_view text, int pixelSize, bool bold, TextAlign align);
    // Zero width and height when no font could be read.
    float lineWidth(std::string_view line, int pixelSize, bool bold) override;
    float lineHeight(int pixelSize, bool bold) override;

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        TextAlign align = TextAlign::Center;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    TTF_Font* font(int pixelSize, bool bold);
    TextTexture render(TTF_Font& font, const std::string& text, TextAlign align);

    SDL_Renderer& renderer_;
    bool software_;        // SDL's software renderer: texts are made streaming, for our canvas
    std::string regular_;  // the font files, empty when missing
    std::string bold_;
    LruCache<int, FontPtr> fonts_;  // by pixel size and weight
    LruCache<Key, TextTexture, KeyHash> texts_;
    Key probe_;             // the key looked up, kept so that its text keeps its memory between draws
    std::string measured_;  // the line measured, kept for the same reason
};

}  // namespace engine
