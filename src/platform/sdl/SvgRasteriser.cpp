/*
 * Turns SVG text into a surface of a given pixel size. A path is read into memory first and then
 * takes the same route as text. With an active disk cache the finished picture is looked up there,
 * and only a miss is rasterised and stored.
 */
#include "platform/sdl/SvgRasteriser.h"

#include <fstream>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/RasterDiskCache.h"

namespace engine {

namespace {

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = std::move(all).str();
    return true;
}

SurfacePtr rasteriseBytes(const std::string& bytes, int width, int height) {
    // The stream reads from bytes without copying them, so bytes has to outlive it; RWopsPtr
    // closes it.
    RWopsPtr memory(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    return SurfacePtr(memory ? IMG_LoadSizedSVG_RW(memory.get(), width, height) : nullptr);
}

}  // namespace

SurfacePtr rasteriseSvg(const std::string& path, int width, int height) {
    std::string bytes;
    if (!readFile(path, bytes)) {
        SDL_SetError("can't read %s", path.c_str());
        return nullptr;
    }
    return rasteriseSvgText(bytes, width, height);
}

SurfacePtr rasteriseSvgText(const std::string& bytes, int width, int height) {
    RasterDiskCache* disk = RasterDiskCache::active();
    if (!disk) return rasteriseBytes(bytes, width, height);
    // The key hashes the content, not the path, so an edited file misses its old picture.
    const RasterKey key{RasterDiskCache::hash(bytes), width, height};
    if (SurfacePtr kept = disk->load(key)) return kept;
    SurfacePtr picture = rasteriseBytes(bytes, width, height);
    if (picture) disk->store(key, *picture);
    return picture;
}

}  // namespace engine
