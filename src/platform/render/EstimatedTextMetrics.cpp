#include "platform/render/EstimatedTextMetrics.h"

#include <cmath>
#include <string_view>

namespace engine {

namespace {

constexpr float kBoldWidening = 1.12f;
constexpr float kLineSkip = 1.17f;  // DejaVu Sans: ascent + descent over the em

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Advance of one character in ems. Accented letters (two UTF-8 bytes) count as lowercase.
float advance(char c) {
    constexpr std::string_view narrow = " !',.:;Iijlft|()[]";
    constexpr std::string_view wide = "MWmw@%";
    if (wide.find(c) != std::string_view::npos) return 1.0f;
    if (narrow.find(c) != std::string_view::npos) return 0.42f;
    if (c >= 'A' && c <= 'Z') return 0.78f;
    if (static_cast<unsigned char>(c) >= 0xE0u) return 1.0f;  // three-byte signs such as the ellipsis
    return 0.64f;
}

}  // namespace

float EstimatedTextMetrics::lineWidth(std::string_view line, int pixelSize, bool bold) {
    float ems = 0;
    for (char c : line)
        if (!isContinuationByte(c)) ems += advance(c);
    return ems * static_cast<float>(pixelSize) * (bold ? kBoldWidening : 1.0f);
}

// The font rounds its line skip up to whole pixels, and adds one at some sizes.
float EstimatedTextMetrics::lineHeight(int pixelSize, bool) {
    return std::ceil(static_cast<float>(pixelSize) * kLineSkip) + 1.0f;
}

}  // namespace engine
