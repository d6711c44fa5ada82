#pragma once
// What the engine draws through. Two implementations: SDL2 (window or offscreen) and null.
// Coordinates are output pixels, origin top-left, y down.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/EstimatedTextMetrics.h"
#include "platform/render/Sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class TextAlign { Left, Center, Right };

struct SpriteDraw {
    SpriteId sprite = kNoSprite;  // id in the sprite library; none draws a plain rectangle
    Rect dst;                     // destination before rotation
    float rotationDegrees = 0;    // clockwise on screen, about the centre of dst
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::white();
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1 of the fill method
    int fillOrigin = 0;       // side or corner the fill starts from
    bool fillClockwise = true;
};

struct TextDraw {
    std::string_view text;  // valid during the draw call
    Rect box;
    float fontSize = 24;  // pixels
    Color color = Color::black();
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color clear) = 0;
    virtual void drawSprite(const SpriteDraw& draw) = 0;
    virtual void drawText(const TextDraw& draw) = 0;
    // Keeps the draws that follow inside an area of the output (a scrolling list's viewport);
    // none lifts the limit. The default draws everywhere: fine where nothing is shown.
    virtual void setClip(const std::optional<Rect>& area) { (void)area; }
    // Shows the frame (a window) or keeps it for reading back (offscreen).
    virtual void endFrame() = 0;

    // The ground: the sprites under everything else, which rarely change (the board's cells).
    // A renderer may keep it between frames: beginGround clears a kept picture and takes the
    // draws until endGround, which puts it on screen; while the ground stays the same,
    // drawGround copies the kept picture in place of clearing and drawing again. These defaults
    // keep nothing and draw the ground straight to the screen.
    virtual void beginGround(Color clear) { beginFrame(clear); }
    virtual void endGround() {}
    // Covers the whole output with the kept ground; false when none is kept.
    virtual bool drawGround() { return false; }
    virtual bool saveScreenshot(const std::string& pngPath) = 0;
    // RGBA of one output pixel of the last frame, for tests.
    virtual Color readPixel(int x, int y) = 0;
    virtual Vec2 outputSize() const = 0;
    // The metrics text is laid out with: the drawing font's where the renderer has one.
    virtual TextMetrics& textMetrics() {
        static EstimatedTextMetrics estimate;
        return estimate;
    }
};

}  // namespace engine
