/*
 * Stores a picture as one raw header followed by its RGBA rows without padding, and reads it back
 * only when the header agrees with the request. load and store share fileOf for the name and
 * Header for the layout, so both sides must change together. Trouble on either side stays quiet:
 * load returns null, store leaves no file under the final name or keeps the earlier one. The
 * process-wide instance lives in a function-local static that setActive replaces and active hands
 * out.
 */
#include "platform/sdl/RasterDiskCache.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace engine {

namespace {

// Bumped whenever the rasteriser or the file layout changes what a picture looks like.
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::array<char, 4> kMagic{'K', 'W', 'R', 'C'};
constexpr int kLargest = 16384;
constexpr std::uint32_t kPixelFormat = SDL_PIXELFORMAT_RGBA32;

// Written and read as raw bytes, so field order, padding and the machine's byte order belong to
// the file format; a change here needs a new kFormatVersion.
struct Header {
    std::array<char, 4> magic = kMagic;
    std::uint32_t version = kFormatVersion;
    std::uint32_t format = kPixelFormat;
    RasterKey key;
    std::int32_t width = 0;  // of the picture, which keeps the art's shape inside the asked size
    std::int32_t height = 0;
};

// Bytes of a row's pixels alone: a width of 100 gives 400. A surface's pitch may be larger, which
// is why load and store copy row by row.
std::size_t rowBytes(int width) { return static_cast<std::size_t>(width) * 4u; }

std::unique_ptr<RasterDiskCache>& activeCache() {
    static std::unique_ptr<RasterDiskCache> cache;
    return cache;
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path RasterDiskCache::defaultFolder(const std::string& app) {
    // A relative path is passed over, as the folder would then depend on the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / app;
    return {};
}

std::uint64_t RasterDiskCache::hash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    // The cast keeps bytes from 0x80 up from being sign-extended, which would change the hash
    // where char is signed. The product wraps modulo 2^64 by design.
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

void RasterDiskCache::setActive(const std::filesystem::path& folder) {
    // Destroys the previous cache, so a pointer taken from active() before this call must not be
    // used after it.
    activeCache() = folder.empty() ? nullptr : std::make_unique<RasterDiskCache>(folder);
}

RasterDiskCache* RasterDiskCache::active() { return activeCache().get(); }

std::filesystem::path RasterDiskCache::fileOf(const RasterKey& key) const {
    char name[64];
    // Hash 0x2a at 64x32 gives 000000000000002a-64x32.v1.px. The longest possible name is 55
    // characters, so the buffer holds it.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.v%u.px", static_cast<unsigned long long>(key.contentHash),
                  key.width, key.height, kFormatVersion);
    return folder_ / name;
}

SurfacePtr RasterDiskCache::load(const RasterKey& key) const {
    if (key.width <= 0 || key.height <= 0 || key.width > kLargest || key.height > kLargest) return nullptr;
    std::ifstream in(fileOf(key), std::ios::binary);
    Header header;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return nullptr;
    // The picture's own size may differ from the key's, so it is only range-checked, and before
    // the allocation: a damaged header can't ask for more than 16384 x 16384 pixels.
    if (header.magic != kMagic || header.version != kFormatVersion || header.format != kPixelFormat ||
        header.key.contentHash != key.contentHash || header.key.width != key.width || header.key.height != key.height ||
        header.width <= 0 || header.height <= 0 || header.width > kLargest || header.height > kLargest)
        return nullptr;
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, header.width, header.height, 32, kPixelFormat));
    if (!picture) return nullptr;
    auto* pixels = static_cast<char*>(picture->pixels);
    const std::size_t row = rowBytes(header.width);
    for (int y = 0; y < header.height; ++y)
        if (!in.read(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->pitch),
                     static_cast<std::streamsize>(row)))
            return nullptr;
    // Anything past the pixels means the file is not what this version writes.
    if (in.peek() != std::ifstream::traits_type::eof()) return nullptr;
    return picture;
}

void RasterDiskCache::store(const RasterKey& key, SDL_Surface& picture) const {
    SurfacePtr converted;
    SDL_Surface* source = &picture;
    if (picture.format->format != kPixelFormat) {
        converted.reset(SDL_ConvertSurfaceFormat(&picture, kPixelFormat, 0));
        if (!converted) return;
        source = converted.get();
    }
    std::error_code error;
    // The error isn't looked at: without the folder the stream below fails to open, and the check
    // after close catches that.
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path file = fileOf(key);
    // Written beside its place and renamed over it: a reader never sees half a file.
    const std::filesystem::path temp = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header header;
        header.key = key;
        header.width = source->w;
        header.height = source->h;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        const auto* pixels = static_cast<const char*>(source->pixels);
        for (int y = 0; y < source->h; ++y)
            out.write(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(source->pitch),
                      static_cast<std::streamsize>(rowBytes(source->w)));
        out.close();
        // Checked after close, which flushes the last buffered bytes. Stream errors stick, so this
        // one test covers the opening, the header and all rows.
        if (!out) {
            std::filesystem::remove(temp, error);
            spdlog::debug("Picture cache {} not written", file.string());
            return;
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error) std::filesystem::remove(temp, error);
}

}  // namespace engine
