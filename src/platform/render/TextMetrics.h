#pragma once
// How wide and tall text is drawn, so that a label can choose its size and its line breaks.
#include <string_view>

namespace engine {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in pixels of one line (no line breaks) at a font size in pixels.
    virtual float lineWidth(std::string_view line, int pixelSize, bool bold) = 0;
    // Distance from one line to the next.
    virtual float lineHeight(int pixelSize, bool bold) = 0;
};

}  // namespace engine
