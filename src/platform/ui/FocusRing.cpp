/*
 * Paints the ring as three nested frames, from the outer dark edge inwards to the inner one. Each
 * frame is four tinted sprite draws, and the navigator is asked anew on each draw, so the ring
 * keeps no state of its own.
 */
#include "platform/ui/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/ui/FocusNavigator.h"

namespace engine {

namespace {

constexpr Color kBright{255, 214, 40, 255};
constexpr Color kDark{12, 14, 20, 235};
// Reference pixels: the gap to the control, each dark edge, the bright band.
constexpr float kGap = 3, kEdge = 3, kBand = 7;

Rect inflate(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// A frame of thickness t just inside r.
void drawFrame(Renderer& renderer, const Rect& r, float t, Color c) {
    // The left and right sides stop t short of both ends: the dark colour is translucent, and
    // corners drawn twice would come out darker.
    const Rect sides[] = {{r.x, r.y, r.w, t},
                          {r.x, r.y + r.h - t, r.w, t},
                          {r.x, r.y + t, t, r.h - 2 * t},
                          {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
    for (const Rect& side : sides) {
        SpriteDraw d;
        d.dst = side;
        d.tint = c;
        renderer.drawSprite(d);
    }
}

// The minimum keeps thin parts visible on small canvases: 3 reference pixels at scale 0.1 round to
// 0 and are raised to 1.
float pixels(float reference, float scale, float least) { return std::max(least, std::round(reference * scale)); }

}  // namespace

void FocusRing::draw(SceneManager&, Renderer& renderer) {
    const auto ring = navigator_.ring();
    if (!ring) return;
    const float gap = pixels(kGap, ring->scale, 1), edge = pixels(kEdge, ring->scale, 1);
    const float band = pixels(kBand, ring->scale, 2);
    // At scale 1 this grows the control's rectangle by 3 + 2 * 3 + 7 = 16 pixels on each side.
    const Rect outer = inflate(ring->rect, gap + 2 * edge + band);
    drawFrame(renderer, outer, edge, kDark);
    drawFrame(renderer, inflate(outer, -edge), band, kBright);
    drawFrame(renderer, inflate(outer, -(edge + band)), edge, kDark);
}

}  // namespace engine
