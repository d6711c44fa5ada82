#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/ui/ActiveComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace engine {

namespace {
Vec2 screenSize() { return Runtime::current().screenSize(); }
}  // namespace

void Canvas::awake() {
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

void Canvas::onEnable() {
    ui_ = UiRenderer::current();
    if (ui_) ui_->addCanvas(*this);
}

void Canvas::onDisable() {
    if (ui_) ui_->removeCanvas(*this);
    ui_ = nullptr;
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

}  // namespace engine
