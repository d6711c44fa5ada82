#pragma once
// Fits a text to a box: the largest size, from the wanted one down to a minimum, at which it
// stands on one line or, where the box is tall enough, wrapped at spaces (one line first at
// equal size). A box one line high thus shrinks its text, a taller one wraps it before it
// shrinks much. Text that fits neither way is laid out wrapped at the minimum and said not to
// fit.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/TextMetrics.h"

namespace engine {

struct FittedText {
    std::string lines;  // the text with the line breaks to draw
    int pixelSize = 0;
    bool fits = false;
};

class TextLayout {
public:
    static FittedText fit(std::string_view text, Vec2 box, int maxPixels, int minPixels, bool bold,
                          TextMetrics& metrics);
    // The text broken at spaces (and its own line breaks) so that lines stay within width where
    // the words allow.
    static std::string wrap(std::string_view text, float width, int pixelSize, bool bold, TextMetrics& metrics);
    // The part of a text's box inside the output: text is laid out there, so that the window's
    // edge never cuts it.
    static Rect visibleBox(Rect box, Vec2 output);
    static bool fitsBox(std::string_view lines, Vec2 box, int pixelSize, bool bold, TextMetrics& metrics);
};

}  // namespace engine
