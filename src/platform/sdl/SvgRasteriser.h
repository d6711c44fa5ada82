#pragma once
// Rasterises an SVG file at a pixel size, through the process's picture cache on disk when the
// app keeps one (RasterDiskCache::active()).
#include <string>

#include "platform/sdl/SdlDeleter.h"

namespace engine {

// Null when the file can't be read or drawn; SDL_GetError() says why.
SurfacePtr rasteriseSvg(const std::string& path, int width, int height);
// The same for an SVG document already in memory.
SurfacePtr rasteriseSvgText(const std::string& svg, int width, int height);

}  // namespace engine
