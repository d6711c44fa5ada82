#pragma once
// The SDL2 renderer: sprites from SVG art, plain rectangles, fills and text. Offscreen, each frame
// is kept unpresented and read back on demand, so pixels and screenshots are available after endFrame.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/sdl/SdlDeleter.h"

struct SDL_Vertex;

namespace engine {

class SoftwareCanvas;
class SvgTextureCache;
class TextTextureCache;

class SdlRenderer : public Renderer {
public:
    // Throws std::runtime_error when the window has no renderer to offer.
    SdlRenderer(SDL_Window& window, bool offscreen);
    ~SdlRenderer() override;

    void beginFrame(Color clear) override;
    void drawSprite(const SpriteDraw& draw) override;
    void drawText(const TextDraw& draw) override;
    void setClip(const std::optional<Rect>& area) override;
    TextMetrics& textMetrics() override;
    void endFrame() override;
    void beginGround(Color clear) override;
    void endGround() override;
    bool drawGround() override;
    bool saveScreenshot(const std::string& pngPath) override;
    Color readPixel(int x, int y) override;
    Vec2 outputSize() const override;

    int svgRasterisations() const;

private:
    SDL_Texture* pictureOf(SpriteDraw& draw, Color& tint);
    SDL_Texture* bakedArt(SpriteDraw& draw, Color& tint);
    void copyRegion(SDL_Texture& texture, Rect unit, const SpriteDraw& draw);
    void fillRegion(Rect unit, const Rect& dst, Color tint);
    void drawFan(SDL_Texture& texture, const SpriteDraw& draw, Color tint);
    void damage(Rect area);
    void readFrame();
    void readFrameOnce();

    RendererPtr renderer_;
    TexturePtr white_;
    TexturePtr ground_;  // the kept ground, the size of the output
    std::unique_ptr<SvgTextureCache> art_;
    std::unique_ptr<TextTextureCache> text_;
    std::unique_ptr<SoftwareCanvas> canvas_;  // the software renderer's hot draws; null on a GPU
    bool offscreen_;
    bool frameRead_ = true;            // offscreen: the last frame was read back into frame_
    std::vector<std::uint8_t> frame_;  // RGBA of the last frame read back
    // A radial fill's outline and triangles, kept between draws.
    std::vector<Vec2> fan_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

}  // namespace engine
