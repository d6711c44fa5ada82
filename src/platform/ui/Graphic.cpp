/*
 * Works out the colour a graphic is drawn with.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Adding 127 rounds the division to the nearest value, and a factor of 255 changes nothing: 200 *
// 255 gives back 200.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }
}  // namespace

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

Color Graphic::effectiveColor() const {
    const Color tinted{multiply(color.r, stateTint.r), multiply(color.g, stateTint.g), multiply(color.b, stateTint.b),
                       multiply(color.a, stateTint.a)};
    return tinted.withAlpha(tinted.a / 255.0f * CanvasGroup::combinedAlpha(gameObject()));
}

}  // namespace engine
