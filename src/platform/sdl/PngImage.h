#pragma once
// A PNG file read into RGBA pixels, for checking screenshots without including SDL, and the
// checked writing of one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class PngImage {
public:
    // Empty when the file cannot be read as an image.
    static std::optional<PngImage> load(const std::string& path);
    // Encodes width x height RGBA pixels as a PNG at path. Empty when every byte reached the file,
    // otherwise why not. A failed write leaves a regular file as it was, never cut short.
    static std::string save(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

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
