#pragma once
// UI objects laid out as one block centred in the window: each keeps its place (from the centre
// of its parent, itself a centred piece or the whole window) and its size in reference pixels
// while the window has room, and the whole block shrinks, texts with it, where it has not.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class ScaledBlock {
public:
    explicit ScaledBlock(engine::Vec2 extent) : extent_(extent) {}

    // Places `object` (it needs a rectangle) with its centre at `centre` from its parent's.
    void add(engine::GameObject& object, engine::Vec2 centre, engine::Vec2 size);
    // A text whose font follows the block's scale.
    void font(engine::Text& text, float size);
    void layout(engine::Vec2 canvas) const;

private:
    struct Piece {
        engine::Ref<engine::RectTransform> rect;
        engine::Vec2 centre, size;
    };
    struct Font {
        engine::Ref<engine::Text> text;
        float size = 0;
    };

    engine::Vec2 extent_;
    std::vector<Piece> pieces_;
    std::vector<Font> fonts_;
};
