/*
 * Resolves anchored rectangles by recursion: frameOf climbs to the nearest canvas, and childFrame
 * places each rectangle in its parent's on the way back. Layout is done in unscaled coordinates,
 * with scale and offset carried alongside until canvasRect applies them. No result is cached, so a
 * change to an ancestor shows in the next call, and the cost grows with depth.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

// An object's rectangle before its own scale, and the map of its content to canvas space:
// canvas point = offset + local point * scale.
struct Frame {
    Rect rect;
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
};

Frame frameOf(const GameObject* object);

Frame childFrame(const RectTransform& rt, const Frame& parent) {
    const Rect& p = parent.rect;
    const Vec2 aMin{p.x + p.w * rt.anchorMin.x, p.y + p.h * rt.anchorMin.y};
    const Vec2 aMax{p.x + p.w * rt.anchorMax.x, p.y + p.h * rt.anchorMax.y};
    // sizeDelta is added to the span between the anchors: in a parent 400 wide, anchors 0 and 1
    // with a sizeDelta of -20 give 380.
    const Vec2 size{aMax.x - aMin.x + rt.sizeDelta.x, aMax.y - aMin.y + rt.sizeDelta.y};
    const Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
                       aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};
    const Vec3 s = rt.transform().localScale();
    Frame f;
    f.rect = {pivotAt.x - size.x * rt.pivot.x, pivotAt.y - size.y * rt.pivot.y, size.x, size.y};
    // Scaling about the pivot, inside the parent's own map.
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Chosen so that the pivot stays where it is: with an unscaled parent, a pivot at 100 and a
    // scale of 0.5, the offset is 50, and 50 + 100 * 0.5 is 100 again.
    f.offset = {parent.offset.x + parent.scale.x * pivotAt.x * (1 - s.x),
                parent.offset.y + parent.scale.y * pivotAt.y * (1 - s.y)};
    return f;
}

Frame frameOf(const GameObject* object) {
    if (!object) return {};
    if (const auto* canvas = object->getComponent<Canvas>()) {
        const Vec2 size = canvas->size();
        // Scale and offset keep their defaults, so nothing above the canvas, nor its own local
        // scale, affects the result.
        return {{0, 0, size.x, size.y}};
    }
    // Objects without a rectangle pass their parent's through.
    const auto* rt = object->getComponent<RectTransform>();
    if (!rt) return frameOf(object->parent());
    return childFrame(*rt, frameOf(object->parent()));
}

}  // namespace

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(bottom + top)};
    // The position makes up for the pivot: margins of 10 left and 30 right with pivot 0.5 give a
    // sizeDelta of -40 and a position of -10, which puts the left edge 10 in.
    anchoredPosition = {left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
}

Rect RectTransform::canvasRect() const {
    const Frame f = frameOf(&gameObject());
    Rect r{f.offset.x + f.rect.x * f.scale.x, f.offset.y + f.rect.y * f.scale.y, f.rect.w * f.scale.x,
           f.rect.h * f.scale.y};
    // A mirrored scale still covers the same area.
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    return r;
}

Rect RectTransform::screenRect() const {
    const Rect r = canvasRect();
    if (const Canvas* c = canvas()) {
        // The top edge is y + h in canvas space, where y points up, and becomes the rectangle's
        // origin on screen.
        const Vec2 topLeft = c->canvasToScreen({r.x, r.y + r.h});
        const float f = c->scaleFactor();
        return {topLeft.x, topLeft.y, r.w * f, r.h * f};
    }
    const float screenHeight = Runtime::current().screenSize().y;
    return {r.x, screenHeight - r.y - r.h, r.w, r.h};
}

Vec2 RectTransform::canvasScale() const { return frameOf(&gameObject()).scale; }

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

}  // namespace engine
