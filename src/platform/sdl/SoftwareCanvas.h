#pragma once
// The pixels SDL's software renderer draws into, for the draws it does slowest: blended fills and
// blended copies of pictures, at their own size or scaled, tinted, faded or mirrored, done here in
// vectorised rows. Queued SDL commands
// are flushed first, so the order of draws holds. Only the window's surface is drawn into: while
// the renderer targets a texture, SDL draws. The ground is kept in plain memory, and each frame
// restores only what the frame before drew over it: the rest of the screen still shows it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/BlendRows.h"
#include "platform/sdl/ScaleRows.h"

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

    // A frame drawn from a cleared screen: the next ground restore covers the whole screen.
    void beginFrame();
    // False when the surface is in a layout the rows don't blend: SDL then draws everything.
    bool active() const { return surface_ != nullptr; }
    // Each draws straight into the surface and says so; false leaves the draw to SDL.
    bool fill(const SDL_Rect& rect, Color colour);
    // The whole screen in one colour, through the cache: SDL's clear bypasses it, leaving the
    // draws that follow to read the screen from memory.
    bool clear(Color colour);
    // A blended copy of a streaming picture in a matching format, modulated by the picture's colour
    // and alpha; where the sizes differ scaled as SDL's linear stretch does (a picture that scales
    // to the nearest pixel is left to SDL), mirrored as asked.
    bool copy(SDL_Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, bool flipX = false, bool flipY = false);
    // The screen as drawn so far becomes the kept ground; restoreGround covers the screen with it,
    // false when none is kept at the screen's size.
    void keepGround();
    bool restoreGround();
    // Where a draw changed pixels (SDL's draws too), for the next restore of the ground.
    void damage(Rect area);

private:
    struct Box {
        int x0, y0, x1, y1;  // whole pixels, x1 and y1 past the end
    };
    struct Layout {
        std::uint32_t format = 0;         // the surface's pixel format
        int r = 0, g = 0, b = 0, a = 24;  // bit offsets of the channels (a: alpha or the unused byte)
    };
    void refresh();
    SDL_Rect bounds() const;
    bool drawable();
    std::uint32_t pixelOf(Color colour) const;
    void restoreRows(int x0, int y0, int x1, int y1);
    bool matches(std::uint32_t textureFormat);
    bool readable(SDL_Texture& texture, bool scaled, std::uint32_t& factors);
    void resample(const void* pixels, int pitch, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& shown,
                  bool flipX, bool flipY, std::uint32_t factors);
    void blendRow(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t factors) const;
    void mixRows(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* below, int count, int weight) const;

    SDL_Renderer& renderer_;
    SDL_Window& window_;
    SDL_Surface* surface_ = nullptr;  // null when its format isn't one the rows blend
    Layout layout_;
    std::uint32_t checkedFormat_ = 0;  // the last texture format compared with the surface's
    bool checkedMatch_ = false;
    std::vector<std::uint32_t> ground_;  // rows of the kept ground, packed
    int groundWidth_ = 0;
    int groundHeight_ = 0;
    const SDL_Surface* groundSurface_ = nullptr;  // the surface that shows the kept ground
    std::vector<Box> damaged_;
    bool wholeScreen_ = true;  // the next restore covers everything
    blendrows::Kernel kernel_ = blendrows::best();
    // Scratch of resampled copies, kept between draws: they grow to the largest copy, then stay.
    std::vector<scalerows::Tap> columns_, rows_;
    std::vector<std::uint32_t> line_;  // two source rows mixed, one pixel longer than the source
    std::vector<std::uint32_t> out_;   // the row to blend
};

}  // namespace engine
