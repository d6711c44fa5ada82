#pragma once
// A text label, drawn with DejaVu Sans.
#include <string>

#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;  // reference pixels
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    Text() {
        color = Color::black();
        raycastTarget = false;
    }
};

}  // namespace engine
