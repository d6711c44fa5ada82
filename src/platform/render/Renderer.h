#pragma once
// What the engine draws through. Two implementations: SDL2 (window or offscreen) and null.
// Coordinates are output pixels, origin top-left, y down.
#include <string>

#include "platform/core/Math.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class TextAlign { Left, Center, Right };

struct SpriteDraw {
    std::string sprite;       // name in the sprite library; empty draws a plain rectangle
    Rect dst;                 // destination before rotation
    float rotationDegrees = 0;  // clockwise on screen, about the centre of dst
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::white();
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1 of the fill method
    int fillOrigin = 0;       // side or corner the fill starts from
    bool fillClockwise = true;
};

struct TextDraw {
    std::string text;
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
    // Shows the frame (a window) or keeps it for reading back (offscreen).
    virtual void endFrame() = 0;
    virtual bool saveScreenshot(const std::string& pngPath) = 0;
    // RGBA of one output pixel of the last frame, for tests.
    virtual Color readPixel(int x, int y) = 0;
    virtual Vec2 outputSize() const = 0;
};

}  // namespace engine
