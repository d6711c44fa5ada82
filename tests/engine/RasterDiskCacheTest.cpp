// Rasterised art kept on disk: a picture comes back as stored, damaged files are misses that the
// next store repairs, writes leave no temporary file, and the SVG path reads the cache first.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/RasterDiskCache.h"
#include "platform/sdl/SvgRasteriser.h"
#include "support/ScopedEnv.h"
#include "support/TempFolderName.h"

namespace {

namespace fs = std::filesystem;
using engine::RasterDiskCache;
using engine::RasterKey;
using engine::SurfacePtr;

// Fills a picture with values that differ from pixel to pixel: the seed is spread by a
// multiplication that wraps in 32 bits, then the pixel's index is added. At width 5, pixel (2, 1)
// adds 7. The pitch is in bytes, so it is divided by 4 to step through 32-bit pixels.
SurfacePtr picture(int width, int height, std::uint32_t seed) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                seed * 2654435761u + static_cast<std::uint32_t>(y * width + x);
    return s;
}

// Compares row by row, and only the w * 4 bytes that hold pixels, because the two surfaces may
// have different pitches and the padding after a row is not defined. Both must have four bytes a
// pixel, as picture makes them.
bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const char*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch,
                        static_cast<const char*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    return true;
}

class RasterDiskCacheTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / test::tempFolderName("kw-raster");
    // Uses dir, so it must be declared after it. Neither "nested" nor "cache" exists yet, so the
    // first store has to create both.
    RasterDiskCache cache{dir / "nested" / "cache"};
    RasterKey key{0x1234abcdull, 5, 3};

    void TearDown() override {
        // The active cache is shared by the whole process, so it is cleared before its folder is
        // deleted; a later test would otherwise go on using it.
        RasterDiskCache::setActive({});
        fs::remove_all(dir);
    }
};

TEST_F(RasterDiskCacheTest, StoredPictureComesBackAndOtherKeysMiss) {
    EXPECT_FALSE(cache.load(key));
    const SurfacePtr stored = picture(5, 3, 7);
    cache.store(key, *stored);
    const SurfacePtr loaded = cache.load(key);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(samePixels(*stored, *loaded));
    EXPECT_FALSE(cache.load({key.contentHash + 1, 5, 3}));
    // The swapped size has the same hash and the same 15 pixels, so only a comparison of width and
    // height can tell the two keys apart.
    EXPECT_FALSE(cache.load({key.contentHash, 3, 5}));
    // Only the picture itself is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(cache.fileOf(key).parent_path())) {
        ++files;
        EXPECT_EQ(entry.path(), cache.fileOf(key));
    }
    EXPECT_EQ(files, 1);
}

TEST_F(RasterDiskCacheTest, DamagedFilesAreMissesAndTheNextStoreRepairsThem) {
    const SurfacePtr stored = picture(5, 3, 9);
    cache.store(key, *stored);
    const fs::path file = cache.fileOf(key);
    const std::uintmax_t whole = fs::file_size(file);
    // Each case cuts the good file to its first keep bytes, adds the append text at the end, then
    // overwrites the byte at flipAt if one is given.
    struct Damage {
        const char* what;
        std::uintmax_t keep;  // bytes kept of the good file
        std::string append;
        std::optional<std::size_t> flipAt;
    };
    const Damage damages[] = {
        {"empty", 0, "", std::nullopt},
        {"half a header", 10, "", std::nullopt},
        {"short pixels", whole - 1, "", std::nullopt},
        {"trailing bytes", whole, "x", std::nullopt},
        {"other magic", whole, "", 0},
        {"other version", whole, "", 4},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Starts every case from a good file, so one kind of damage doesn't carry over into the
        // next.
        cache.store(key, *stored);
        fs::resize_file(file, d.keep);
        {
            // Opening for both reading and writing keeps the contents, and starting at the end
            // makes the text follow the kept bytes. The block closes the stream, so the damage is
            // on disk before load.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary | std::ios::ate);
            f << d.append;
            if (d.flipAt) {
                f.seekp(static_cast<std::streamoff>(*d.flipAt));
                f.put('\x7f');
            }
        }
        EXPECT_FALSE(cache.load(key));
        cache.store(key, *stored);
        const SurfacePtr loaded = cache.load(key);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(samePixels(*stored, *loaded));
    }
}

// A regular file stands where the cache's parent folder should be, so the folder cannot be created
// even by a user whom permissions don't stop. Neither store nor load may throw.
TEST_F(RasterDiskCacheTest, AFolderThatCannotBeWrittenOnlyMisses) {
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "not a folder";
    const RasterDiskCache blocked(dir / "file" / "cache");
    blocked.store(key, *picture(5, 3, 1));
    EXPECT_FALSE(blocked.load(key));
}

TEST(RasterDiskCacheFolder, FollowsXdgCacheHomeThenHome) {
    const test::ScopedEnv home("HOME", "/home/player");
    {
        const test::ScopedEnv xdg("XDG_CACHE_HOME", "/var/cache/player");
        EXPECT_EQ(RasterDiskCache::defaultFolder("game"), fs::path("/var/cache/player/game"));
    }
    // Unset, empty and relative values must all be passed over in favour of .cache under HOME.
    for (const std::optional<std::string>& unusable :
         {std::optional<std::string>{}, std::optional<std::string>{""}, std::optional<std::string>{"relative/cache"}}) {
        const test::ScopedEnv xdg("XDG_CACHE_HOME", unusable);
        EXPECT_EQ(RasterDiskCache::defaultFolder("game"), fs::path("/home/player/.cache/game"));
    }
}

TEST_F(RasterDiskCacheTest, SvgArtIsTakenFromTheActiveCacheOnceKept) {
    fs::create_directories(dir);
    const fs::path svg = dir / "square.svg";
    const std::string text =
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='#f00'/></svg>";
    std::ofstream(svg) << text;
    RasterDiskCache::setActive(dir / "active");
    const SurfacePtr first = engine::rasteriseSvg(svg.string(), 6, 4);
    ASSERT_TRUE(first);
    // The key is made of the hash of the file's text and the requested size, not the file's path,
    // so edited art gets a new key.
    const RasterKey svgKey{RasterDiskCache::hash(text), 6, 4};
    const SurfacePtr kept = RasterDiskCache::active()->load(svgKey);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(samePixels(*first, *kept));

    // A picture kept under the file's hash is what the next rasterisation returns.
    const SurfacePtr marked = picture(first->w, first->h, 3);
    // The marked picture looks nothing like the red square, so getting it back proves the SVG was
    // not rasterised again.
    RasterDiskCache::active()->store(svgKey, *marked);
    const SurfacePtr second = engine::rasteriseSvg(svg.string(), 6, 4);
    ASSERT_TRUE(second);
    EXPECT_TRUE(samePixels(*marked, *second));
    EXPECT_FALSE(engine::rasteriseSvg((dir / "missing.svg").string(), 6, 4));
}

}  // namespace
