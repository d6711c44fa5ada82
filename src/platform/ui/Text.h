#pragma once
// A text label, drawn with DejaVu Sans. It shrinks to fit its rectangle, down to
// minFontScale of its size, wrapping where the rectangle has room for more lines (see
// TextLayout).
#include <string>

#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;  // reference pixels
    float minFontScale = 0.6f;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    Text() {
        color = Color::black();
        raycastTarget = false;
    }

    // The text laid out in a box of output pixels at a scale of output pixels per reference
    // pixel. Kept until the text, the box or the scale change, so steady frames reuse it.
    const FittedText& fitted(TextMetrics& metrics, Vec2 box, float pixelsPerUnit) const;

private:
    struct FitKey {
        std::string text;
        Vec2 box;
        int maxPixels = 0;
        int minPixels = 0;
        bool bold = false;
        const TextMetrics* metrics = nullptr;
    };
    bool sameFit(const TextMetrics& metrics, Vec2 box, int maxPixels, int minPixels) const;

    mutable FitKey fitKey_;
    mutable FittedText fit_;
};

}  // namespace engine
