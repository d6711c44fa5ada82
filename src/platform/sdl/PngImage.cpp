#include "platform/sdl/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/SdlDeleter.h"

namespace engine {

std::optional<PngImage> PngImage::load(const std::string& path) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    SurfacePtr rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) return std::nullopt;
    PngImage image;
    image.width_ = rgba->w;
    image.height_ = rgba->h;
    image.pixels_.reserve(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            image.pixels_.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

Color PngImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace engine
