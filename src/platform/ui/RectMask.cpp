/*
 * Finds a node's working mask and cuts the visible area down to its rectangle.
 */
#include "platform/ui/RectMask.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Without the clamp, rectangles that miss each other would get a negative size: spans 0 to 10
    // and 20 to 30 give 10 - 20.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlaps(const Rect& a, const Rect& b) {
    // Rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

const RectMask* RectMask::of(const GameObject& node) {
    const auto* mask = node.getComponent<RectMask>();
    // Requiring a RectTransform here lets clip use it without a check.
    return mask && mask->alive() && mask->enabled() && node.getComponent<RectTransform>() ? mask : nullptr;
}

Rect RectMask::clip(const std::optional<Rect>& outer) const {
    const Rect own = gameObject().getComponent<RectTransform>()->screenRect();
    return outer ? intersect(*outer, own) : own;
}

}  // namespace engine
