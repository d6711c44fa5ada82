#pragma once
// Text size without a font: advances by character class, measured on DejaVu Sans and rounded
// up, so that text which fits the estimate fits the real font. Deterministic, for headless runs.
#include "platform/render/TextMetrics.h"

namespace engine {

class EstimatedTextMetrics : public TextMetrics {
public:
    float lineWidth(std::string_view line, int pixelSize, bool bold) override;
    float lineHeight(int pixelSize, bool bold) override;
};

}  // namespace engine
