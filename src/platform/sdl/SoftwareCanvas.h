#pragma once
// The pixels SDL's software renderer draws into, for the draws it does slowest: blended fills and
// blended copies of pictures at their own size, done here in vectorised rows. Queued SDL commands
// are flushed first, so the order of draws holds. Only the window's surface is drawn into: while
// the renderer targets a texture (the kept ground), SDL draws.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/sdl/BlendRows.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class SoftwareCanvas {
public:
    // Null unless the renderer is SDL's software renderer over the window's surface.
    static std::unique_ptr<SoftwareCanvas> over(SDL_Renderer& renderer, SDL_Window& window);
    SoftwareCanvas(SDL_Renderer& renderer, SDL_Window& window);

    // Picks up the window's surface, which a resize replaces.
    void beginFrame();
    // Each draws straight into the surface and says so; false leaves the draw to SDL.
    bool fill(const SDL_Rect& rect, Color colour);
    // An unscaled, untinted, blended copy of a streaming picture in a matching format.
    bool copy(SDL_Texture& texture, const SDL_Rect& src, const SDL_Rect& dst);

private:
    struct Layout {
        std::uint32_t format = 0;         // the surface's pixel format
        int r = 0, g = 0, b = 0, a = 24;  // bit offsets of the channels (a: alpha or the unused byte)
    };
    bool drawable();
    bool matches(std::uint32_t textureFormat);

    SDL_Renderer& renderer_;
    SDL_Window& window_;
    SDL_Surface* surface_ = nullptr;  // null when its format isn't one the rows blend
    Layout layout_;
    std::uint32_t checkedFormat_ = 0;  // the last texture format compared with the surface's
    bool checkedMatch_ = false;
    blendrows::Kernel kernel_ = blendrows::best();
};

}  // namespace engine
