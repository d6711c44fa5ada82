/*
 * Keeps the reference place and size of each piece and font, and computes every layout from those,
 * so repeated resizing never accumulates scale.
 */
#include "scenes/ScaledBlock.h"

#include <algorithm>

namespace {
constexpr float kEdge = 24;  // reference pixels kept clear at the window's edges
}  // namespace

void ScaledBlock::add(engine::GameObject& object, engine::Vec2 centre, engine::Vec2 size) {
    pieces_.push_back({engine::Ref<engine::RectTransform>(object.getComponent<engine::RectTransform>()), centre, size});
}

void ScaledBlock::font(engine::Text& text, float size) { fonts_.push_back({engine::Ref<engine::Text>(&text), size}); }

void ScaledBlock::layout(engine::Vec2 canvas) const {
    // Never above 1. An extent 960 wide in a canvas 528 wide gives (528 - 48) / 960 = 0.5, if the
    // height allows as much.
    const float s = std::min({1.0f, (canvas.x - 2 * kEdge) / extent_.x, (canvas.y - 2 * kEdge) / extent_.y});
    for (const Piece& p : pieces_)
        if (p.rect) p.rect->place({0.5f, 0.5f}, p.centre * s, p.size * s);
    for (const Font& f : fonts_)
        if (f.text) f.text->fontSize = f.size * s;
}
