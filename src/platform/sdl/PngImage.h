#pragma once
// A PNG file read into RGBA pixels, for checking screenshots without including SDL.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class PngImage {
public:
    // Empty when the file cannot be read as an image.
    static std::optional<PngImage> load(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    // Transparent black outside the image.
    Color pixel(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

}  // namespace engine
