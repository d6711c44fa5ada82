/*
 * Keeps the last layout of a label and returns it while its inputs stay the same, laying the text
 * out again as soon as one of them differs.
 */
#include "platform/ui/Text.h"

#include <cmath>

namespace engine {

bool Text::sameFit(const TextMetrics& metrics, Vec2 box, int maxPixels, int minPixels) const {
    return fitKey_.metrics == &metrics && fitKey_.maxPixels == maxPixels && fitKey_.minPixels == minPixels &&
           fitKey_.bold == bold && fitKey_.box.x == box.x && fitKey_.box.y == box.y && fitKey_.text == text;
}

const FittedText& Text::fitted(TextMetrics& metrics, Vec2 box, float pixelsPerUnit) const {
    const int maxPixels = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
    // The minimum rounds up: 36 at a scale of 1 and 0.6 is 21.6, so 22.
    const int minPixels = static_cast<int>(std::ceil(fontSize * minFontScale * pixelsPerUnit));
    if (sameFit(metrics, box, maxPixels, minPixels)) return fit_;
    fit_ = TextLayout::fit(text, box, maxPixels, minPixels, bold, metrics);
    fitKey_ = {text, box, maxPixels, minPixels, bold, &metrics};
    return fit_;
}

}  // namespace engine
