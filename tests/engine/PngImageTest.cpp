// Writing a PNG: the pixels come back as written, and a failed write leaves no cut or stray file.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/PngImage.h"

namespace {

namespace fs = std::filesystem;
using engine::PngImage;

// Each test gets a folder named after the process id, so test programs running side by side don't
// meet. Tests within one process share that name, which is why TearDown must remove the folder
// before the next SetUp creates it again.
class PngImageTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("kw-png-" + std::to_string(::getpid()));
    // 3 x 2: red, green, blue over half-transparent white, black, clear.
    std::vector<std::uint8_t> pixels{255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                     255, 255, 255, 128, 0, 0,   0, 255, 0, 0, 0,   0};

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Counts the direct entries of the folder by walking the iterator to its end, so a temporary
    // file left next to the picture would raise the number.
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

TEST_F(PngImageTest, SavedPixelsReadBackAndReplaceAnOlderFile) {
    const fs::path path = dir / "shot.png";
    // The unnamed stream closes at the end of the statement, so the old text is on disk before
    // save runs.
    std::ofstream(path) << "an older, longer file that is not a PNG at all";
    ASSERT_EQ(PngImage::save(path.string(), 3, 2, pixels), "");
    const auto image = PngImage::load(path.string());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 3);
    ASSERT_EQ(image->height(), 2);
    // Pixel (x, y) starts at byte (y * 3 + x) * 4: (2, 0) reads bytes 8 to 11, and (0, 1) reads
    // from byte 12, the half-transparent white.
    EXPECT_EQ(image->pixel(2, 0), (engine::Color{0, 0, 255, 255}));
    EXPECT_EQ(image->pixel(0, 1), (engine::Color{255, 255, 255, 128}));
    EXPECT_EQ(filesInDir(), 1u) << "no partial file is left beside it";
}

TEST_F(PngImageTest, FailuresSayWhyAndLeaveNothingBehind) {
    EXPECT_NE(PngImage::save((dir / "missing" / "shot.png").string(), 3, 2, pixels).find("No such file"),
              std::string::npos);
    // Linux's /dev/full refuses writes with "no space left", which gives a write failure without
    // filling a disk.
    EXPECT_NE(PngImage::save("/dev/full", 3, 2, pixels).find("No space left"), std::string::npos);
    // A 4 x 2 picture needs 32 bytes and the vector holds 24.
    EXPECT_NE(PngImage::save((dir / "shot.png").string(), 4, 2, pixels), "") << "pixels of another size";
    EXPECT_EQ(filesInDir(), 0u);
}

}  // namespace
