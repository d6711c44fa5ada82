#pragma once
// A drawn UI element: a colour and whether it takes pointer hits.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by the control that owns this graphic (pressed, disabled); multiplies `color`.
    Color stateTint = Color::white();

    RectTransform* rectTransform() const;
    // Colour after the control's tint and the alpha of enclosing CanvasGroups.
    Color effectiveColor() const;
};

}  // namespace engine
