/*
 * Reads an image file into a plain array of RGBA pixels and writes such pixels back as a PNG.
 * Saving runs in three stages: SDL_image encodes into a byte vector, the bytes go to a temporary
 * file, and a rename puts that file in place. Errors travel as text, with an empty string for
 * success, and a failure in one stage keeps the later ones from running.
 */
#include "platform/sdl/PngImage.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/SdlDeleter.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

Bytes& sinkBytes(SDL_RWops* rw) { return *static_cast<Bytes*>(rw->hidden.unknown.data1); }

// An SDL stream that only appends to a byte vector: the PNG is encoded in memory, so that writing
// it to the file is one step whose every error is seen (SDL's file streams drop close errors).
SDL_RWops* openSink(Bytes& bytes) {
    // The stream borrows the vector, which must outlive it; closing frees the stream and leaves
    // the bytes to the caller.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(sinkBytes(self).size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto end = static_cast<Sint64>(sinkBytes(self).size());
        // The position is always the end of the data, so a zero move from the current position or
        // the end just reports the size. Other moves fail, as SDL_SetError returns -1.
        return (offset == 0 && whence != RW_SEEK_SET) ? end : SDL_SetError("PNG sink can only append");
    };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) -> std::size_t {
        const auto* first = static_cast<const std::uint8_t*>(data);
        sinkBytes(self).insert(sinkBytes(self).end(), first, first + size * count);
        // SDL counts objects here, not bytes: the full count means everything was taken.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Must be called straight after the failing call, before another can change errno.
std::string lastError() { return std::generic_category().message(errno); }

std::string writeBytes(const fs::path& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return lastError();
    std::string error;
    // The flush pushes out what stdio still buffers, so that a full disk shows up here while errno
    // is fresh.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) error = lastError();
    // The file is closed after a failed write too, but the first error is the one reported.
    if (std::fclose(file) != 0 && error.empty()) error = lastError();
    return error;
}

// A regular file is written beside itself and renamed over, so a full disk leaves the old file
// whole; a device or a pipe is written as it is.
std::string writeFile(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    // Resolves symbolic links, so the rename replaces the file a link points to and not the link.
    // A path that does not exist yet is used as given.
    const fs::path target = fs::exists(path, ec) ? fs::canonical(path, ec) : fs::path(path);
    if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) return writeBytes(target, bytes);
    // Staying in the target's directory keeps the rename within one file system: a.png is written
    // as a.png.part first.
    const fs::path partial = target.string() + ".part";
    std::string error = writeBytes(partial, bytes);
    if (error.empty() && std::rename(partial.c_str(), target.c_str()) != 0) error = lastError();
    // Drops the partial file after a failed write or rename; an error from the removal itself is
    // ignored in favour of the first.
    if (!error.empty()) fs::remove(partial, ec);
    return error;
}

}  // namespace

std::optional<PngImage> PngImage::load(const std::string& path) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    SurfacePtr rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    // A failed load or conversion leaves rgba null, so one test covers both, and the lock is only
    // tried on a real surface.
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) return std::nullopt;
    PngImage image;
    image.width_ = rgba->w;
    image.height_ = rgba->h;
    image.pixels_.reserve(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch, since a surface may pad them beyond width * 4 bytes. RGBA32
        // puts the bytes in the order R, G, B, A on any byte order.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* px = row + static_cast<std::ptrdiff_t>(x) * 4;
            image.pixels_.push_back({px[0], px[1], px[2], px[3]});
        }
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

std::string PngImage::save(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The signs are tested first because a negative size would wrap in the product above. A 2 x 3
    // image needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != expected) return "no pixels of that size to save";
    // SDL only reads the pixels, though its surface type takes them as writable.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_RGBA32));
    Bytes png;
    SDL_RWops* sink = surface ? openSink(png) : nullptr;
    // The 0 tells SDL_image not to close the sink, so it is closed once below, whether or not
    // encoding worked.
    const bool encoded = sink && IMG_SavePNG_RW(surface.get(), sink, 0) == 0;
    if (sink) SDL_RWclose(sink);
    if (!encoded) return std::string("PNG encoding failed: ") + SDL_GetError();
    return writeFile(path, png);
}

Color PngImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // Rows lie one after another from the top: in an image 4 wide, pixel (1, 2) is at index 2 * 4
    // + 1 = 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace engine
