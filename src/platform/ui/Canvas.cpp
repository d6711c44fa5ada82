#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/ui/ActiveComponents.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
Vec2 screenSize() { return Runtime::current().screenSize(); }
}  // namespace

void Canvas::awake() {
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    const Vec2 screen = screenSize();
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending in log space keeps the scale symmetric: half of a 2x wider screen and half of a
    // 2x narrower one give the same distortion.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const { return screenSize() * (1.0f / scaleFactor()); }

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    const float f = scaleFactor();
    return {screen.x / f, (screenSize().y - screen.y) / f};
}

Vec2 Canvas::canvasToScreen(Vec2 canvasPoint) const {
    const float f = scaleFactor();
    return {canvasPoint.x * f, screenSize().y - canvasPoint.y * f};
}

std::vector<Canvas*> Canvas::drawOrder(SceneManager& scenes) {
    auto canvases = activeComponents<Canvas>(scenes);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

}  // namespace engine
