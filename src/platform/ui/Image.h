#pragma once
// A sprite (or a plain colour) in a rectangle, optionally filled part way.
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    Sprite sprite;  // invalid: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void setSprite(const std::string& name);
};

}  // namespace engine
