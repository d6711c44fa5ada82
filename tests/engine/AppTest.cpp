// The app binary as a user runs it: help, the refusal without a display, and an offscreen
// screenshot of the showcase checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/PngImage.h"
#include "scenes/ShowcaseScene.h"

namespace {

struct AppRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the app with no display in its environment, offscreen drivers and silent audio.
AppRun runApp(const std::string& arguments) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
        "SDL_AUDIODRIVER=dummy '" KW_APP_PATH "' " +
        arguments + " 2>&1";
    AppRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class AppTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kw-app-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dataDir() const { return " --data-dir '" + (dir / "data").string() + "'"; }
};

bool near(engine::Color a, engine::Color b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           a.a == b.a;
}

TEST_F(AppTest, HelpListsTheOptionsAndSucceeds) {
    const AppRun run = runApp("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* option : {"--screenshot", "--offscreen", "--scene", "--data-dir", "--level", "--lang"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(AppTest, WithoutADisplayExplainsHowToRenderOffscreen) {
    const AppRun run = runApp("--scene Showcase" + dataDir());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("No display found: run with --offscreen --screenshot out.png"), std::string::npos)
        << run.output;
}

TEST_F(AppTest, FailuresExitNonZeroWithAReason) {
    const AppRun unknown = runApp("--offscreen --frames 1 --scene NoSuchScene" + dataDir());
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.output.find("Unknown scene 'NoSuchScene'"), std::string::npos) << unknown.output;

    const AppRun unwritable =
        runApp("--screenshot '" + (dir / "missing" / "shot.png").string() + "' --after 0" + dataDir());
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_NE(unwritable.output.find("Couldn't save the screenshot"), std::string::npos) << unwritable.output;
}

TEST_F(AppTest, ScreenshotOfTheShowcaseShowsWorldAndInterface) {
    const std::string shot = (dir / "shot.png").string();
    const AppRun run = runApp("--offscreen --screenshot '" + shot + "' --after 0.5 --scene Showcase" + dataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto image = engine::PngImage::load(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 1280);
    ASSERT_EQ(image->height(), 720);

    EXPECT_TRUE(near(image->pixel(3, 3), ShowcaseScene::kBackground));
    EXPECT_TRUE(near(image->pixel(1276, 716), ShowcaseScene::kBackground));

    // The unit stands at the world origin, in the middle of the screen, drawn from its art.
    const engine::Color unit = image->pixel(640, 360);
    EXPECT_FALSE(near(unit, ShowcaseScene::kBackground, 10));
    EXPECT_FALSE(near(unit, {255, 0, 255, 255}, 10)) << "missing art";

    // The button, left of its caption: the reference layout is scaled by 720 / 1080.
    const float scale = 720.0f / ShowcaseScene::kReferenceResolution.y;
    const int x = static_cast<int>(640 - ShowcaseScene::kButtonSize.x * 0.4f * scale);
    const int y = static_cast<int>(720 - ShowcaseScene::kButtonPosition.y * scale);
    EXPECT_TRUE(near(image->pixel(x, y), ShowcaseScene::kButtonColor));
}

}  // namespace
