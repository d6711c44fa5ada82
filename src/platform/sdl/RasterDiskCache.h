#pragma once
// Rasterised pictures kept on disk between runs, so that the first frame shows art without
// rasterising it again. A picture is found by its source's content hash and its pixel size; a
// file that is missing, short or of another format version reads as a miss and is rewritten.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdl/SdlDeleter.h"

namespace engine {

// The source's content and the size asked for.
struct RasterKey {
    std::uint64_t contentHash = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class RasterDiskCache {
public:
    explicit RasterDiskCache(std::filesystem::path folder);

    // $XDG_CACHE_HOME/<app>, else ~/.cache/<app>; empty when neither can be told.
    static std::filesystem::path defaultFolder(const std::string& app);
    static std::uint64_t hash(std::string_view bytes);

    // The app's cache for this process; tests and tools that never set one keep nothing on disk.
    static void setActive(const std::filesystem::path& folder);
    static RasterDiskCache* active();

    // Null on a miss. The picture is 32-bit RGBA.
    SurfacePtr load(const RasterKey& key) const;
    // Best effort: a cache that can't be written only costs the next run a rasterisation.
    void store(const RasterKey& key, SDL_Surface& picture) const;

    std::filesystem::path fileOf(const RasterKey& key) const;

private:
    std::filesystem::path folder_;
};

}  // namespace engine
