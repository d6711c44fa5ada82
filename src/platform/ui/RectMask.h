#pragma once
// Keeps what lies below this object inside its rectangle: the children draw only there and take
// pointer hits only there (a scrolling list's viewport).
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;

class RectMask : public Component {
public:
    // The node's working mask; null when it has none.
    static const RectMask* of(const GameObject& node);
    // The screen area left below this object: `outer` (none: the whole screen) cut to its rectangle.
    Rect clip(const std::optional<Rect>& outer) const;
};

// The common part of two rectangles; empty (zero size) when they do not meet.
Rect intersect(const Rect& a, const Rect& b);
bool overlaps(const Rect& a, const Rect& b);

}  // namespace engine
