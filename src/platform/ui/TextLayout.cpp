/*
 * Searches font sizes downwards for the first at which a text fits its box, measuring through
 * TextMetrics. At each size fit tries the text's own lines first and then the result of wrap. Both
 * wrap and fitsBox split text with forEachLine, so they agree on what a line is.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

// Calls fn on each line of text, split at its line breaks.
template <class Fn>
void forEachLine(std::string_view text, Fn fn) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        fn(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

void wrapParagraph(std::string_view paragraph, float width, int pixelSize, bool bold, TextMetrics& metrics,
                   std::string& out) {
    std::string line;
    std::size_t start = 0;
    // The bound is inclusive: a paragraph that ends in a space yields one last empty word, and an
    // empty paragraph runs once and adds nothing.
    while (start <= paragraph.size()) {
        const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
        const std::string_view word = paragraph.substr(start, end - start);
        const std::size_t kept = line.size();
        if (!line.empty()) line += ' ';
        line += word;
        // kept is 0 while the line is empty, so a word wider than the box stays whole on a line of
        // its own.
        if (kept > 0 && metrics.lineWidth(line, pixelSize, bold) > width) {
            out.append(line, 0, kept);
            out += '\n';
            line.assign(word);
        }
        start = end + 1;
    }
    out += line;
}

}  // namespace

std::string TextLayout::wrap(std::string_view text, float width, int pixelSize, bool bold, TextMetrics& metrics) {
    std::string out;
    bool first = true;
    forEachLine(text, [&](std::string_view paragraph) {
        if (!first) out += '\n';
        first = false;
        wrapParagraph(paragraph, width, pixelSize, bold, metrics, out);
    });
    return out;
}

bool TextLayout::fitsBox(std::string_view lines, Vec2 box, int pixelSize, bool bold, TextMetrics& metrics) {
    int count = 0;
    bool wideEnough = true;
    forEachLine(lines, [&](std::string_view line) {
        ++count;
        wideEnough = wideEnough && metrics.lineWidth(line, pixelSize, bold) <= box.x;
    });
    return wideEnough && static_cast<float>(count) * metrics.lineHeight(pixelSize, bold) <= box.y;
}

Rect TextLayout::visibleBox(Rect box, Vec2 output) {
    const float left = std::max(box.x, 0.0f), top = std::max(box.y, 0.0f);
    const float right = std::min(box.x + box.w, output.x), bottom = std::min(box.y + box.h, output.y);
    // A box wholly outside the output would get a negative size, which is held at 0.
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

FittedText TextLayout::fit(std::string_view text, Vec2 box, int maxPixels, int minPixels, bool bold,
                           TextMetrics& metrics) {
    // The upper bound is at least 1, so clamp's range stays valid when maxPixels is 0 or less. The
    // loop is then skipped and the text comes back wrapped at 1 pixel, as not fitting.
    minPixels = std::clamp(minPixels, 1, std::max(maxPixels, 1));
    for (int size = maxPixels; size >= minPixels; --size) {
        if (fitsBox(text, box, size, bold, metrics)) return {std::string(text), size, true};
        std::string lines = wrap(text, box.x, size, bold, metrics);
        if (fitsBox(lines, box, size, bold, metrics)) return {std::move(lines), size, true};
    }
    return {wrap(text, box.x, minPixels, bold, metrics), minPixels, false};
}

}  // namespace engine
