/*
 * Pointer events only set state here; update shows the bubble after showDelay of hovering and
 * hides it when the linger countdown drops below zero. The bubble is shared, so a tooltip counts
 * as showing only while the active bubble holds its own text.
 */
#include "platform/ui/Tooltip.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {
constexpr float kGap = 12;  // reference pixels between the element and the bubble
}

void Tooltip::onPointerEnter(PointerEventData&) {
    over_ = true;
    overSeconds_ = 0;
    // Coming back during the linger cancels the pending hide.
    hideIn_ = -1;
}

void Tooltip::onPointerExit(PointerEventData&) {
    over_ = false;
    if (showing()) hideIn_ = lingerSeconds;
}

void Tooltip::update() {
    const float dt = Time::deltaTime();
    if (over_ && !showing()) {
        overSeconds_ += dt;
        if (overSeconds_ >= showDelay) show();
    }
    if (hideIn_ >= 0) {
        hideIn_ -= dt;
        if (hideIn_ < 0) hide();
    }
}

void Tooltip::onDisable() {
    over_ = false;
    hide();
}

bool Tooltip::showing() const {
    return bubble && bubbleText && bubble->gameObject().activeSelf() && bubbleText->text == text;
}

void Tooltip::show() {
    if (!bubble || !bubbleText) return;
    bubbleText->text = text;
    bubble->place({0, 0}, bubbleCentre(), bubble->sizeDelta);
    bubble->gameObject().setActive(true);
}

void Tooltip::hide() {
    hideIn_ = -1;
    // The check leaves the bubble open when it already carries another tooltip's text.
    if (showing()) bubble->gameObject().setActive(false);
}

Vec2 Tooltip::bubbleCentre() const {
    const auto* own = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = own ? own->canvas() : nullptr;
    if (!canvas) return {};
    const Rect r = own->canvasRect();
    const Vec2 area = canvas->size(), half = bubble->sizeDelta * 0.5f;
    const bool leftHalf = r.x + r.w * 0.5f < area.x * 0.5f;
    const float x = leftHalf ? r.x + r.w + kGap + half.x : r.x - kGap - half.x;
    const float y = r.y + r.h * 0.5f;
    // clamp needs low <= high, so the upper bound is at least half: a bubble 120 wide on a canvas
    // 100 wide is centred at 60, its left edge at 0.
    return {std::clamp(x, half.x, std::max(half.x, area.x - half.x)),
            std::clamp(y, half.y, std::max(half.y, area.y - half.y))};
}

}  // namespace engine
