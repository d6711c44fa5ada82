// The app binary as a user runs it: help, the refusals of bad command lines, missing assets and
// no display, and an offscreen screenshot of the showcase checked pixel by pixel.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/PngImage.h"
#include "scenes/GameScenes.h"
#include "scenes/ShowcaseScene.h"
#include "support/CommandRun.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"
#include "support/TempFolderName.h"

namespace {

using AppRun = test::CommandRun;

// Runs the app with no display in its environment, offscreen drivers and silent audio.
AppRun runApp(const std::string& arguments) {
    // Both display variables are removed so that a desktop session running the tests can't lend
    // the app its screen. KW_APP_PATH is a macro holding a string literal, joined at compile time
    // and quoted for the shell; the arguments go in as they are, so callers quote their own paths.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
        "SDL_AUDIODRIVER=dummy '" KW_APP_PATH "' " +
        arguments;
    return test::runCommand(command);
}

// Gives each test its own temporary folder, which holds both the app's cache and its data, so that
// a run neither reads nor changes the user's own files there.
class AppTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / test::tempFolderName("kw-app");

    // Optional because the override begins in SetUp and has to end in TearDown, at a chosen
    // moment. The app inherits the variable as a child process.
    std::optional<test::ScopedEnv> cache;  // the app keeps rasterised art there

    void SetUp() override {
        std::filesystem::create_directories(dir);
        cache.emplace("XDG_CACHE_HOME", (dir / "cache").string());
    }
    void TearDown() override {
        // The override ends before the folder it points into is deleted.
        cache.reset();
        std::filesystem::remove_all(dir);
    }
    // The leading space lets callers append this directly to their last argument.
    std::string dataDir() const { return " --data-dir '" + (dir / "data").string() + "'"; }
};

// Colour channels may each differ by the tolerance, but alpha must be equal: with 2, a red of 200
// matches 202 and not 203.
bool near(engine::Color a, engine::Color b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           a.a == b.a;
}

TEST_F(AppTest, HelpListsTheOptionsAndSucceeds) {
    const AppRun run = runApp("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* option : {"--screenshot", "--offscreen", "--scene", "--data-dir", "--level", "--lang"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    for (const std::string& scene : gameSceneNames()) EXPECT_NE(run.output.find(scene), std::string::npos) << scene;
}

// Ties the list printed by the help to the scenes a real engine registers, so a listed name that
// can't be loaded fails here.
TEST(GameScenes, TheNamesTheHelpListsAreTheScenesRegistered) {
    test::Harness h;
    for (const std::string& name : gameSceneNames()) EXPECT_TRUE(h.engine().scenes().hasScene(name)) << name;
}

TEST_F(AppTest, WithoutADisplayExplainsHowToRenderOffscreen) {
    // Leaves out --offscreen on purpose: with the display variables gone too, the app has to stop
    // with advice.
    const AppRun run = runApp("--scene Showcase" + dataDir());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("No display found: run with --offscreen --screenshot out.png"), std::string::npos)
        << run.output;
}

TEST_F(AppTest, FailuresExitNonZeroWithAReason) {
    const AppRun unknown = runApp("--offscreen --frames 1 --scene NoSuchScene" + dataDir());
    EXPECT_NE(unknown.exitCode, 0);
    std::string names;
    // Builds the list as the message prints it, with ", " before each name but the first.
    for (const std::string& name : gameSceneNames()) names += (names.empty() ? "" : ", ") + name;
    EXPECT_NE(unknown.output.find("Unknown scene 'NoSuchScene' (the scenes are " + names + ")"), std::string::npos)
        << unknown.output;

    // SetUp makes just the outer folder, so the parent of this file doesn't exist and the save
    // must fail.
    const AppRun unwritable =
        runApp("--screenshot '" + (dir / "missing" / "shot.png").string() + "' --after 0" + dataDir());
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_NE(unwritable.output.find("Couldn't save the screenshot"), std::string::npos) << unwritable.output;
}

struct BadCommandLine {
    const char* arguments;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. A failing case then shows its arguments instead of raw bytes.
void PrintTo(const BadCommandLine& c, std::ostream* os) { *os << c.arguments; }

class AppCommandLineTest : public AppTest, public ::testing::WithParamInterface<BadCommandLine> {};

// A bad command line stops before anything starts, says which option and what it expected.
TEST_P(AppCommandLineTest, IsRefusedWithTheOptionAndWhatItExpected) {
    // The valid options come first, and the case's own follow. For "--frames 0" the same option is
    // therefore given twice, and the bad second value must still be refused.
    const AppRun run = runApp(std::string("--offscreen --frames 1 ") + GetParam().arguments + dataDir());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

// The values sit at the edges of what parsing lets through: nan and 1e300 are valid floating-point
// text, so a range check has to catch them. 4294967296 is one past the largest 32-bit value, and
// the twenty nines overflow even 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppCommandLineTest,
    ::testing::Values(
        BadCommandLine{"--after nan", "--after: expected a number of seconds from 0 to 3600, got 'nan'"},
        BadCommandLine{"--after 1e300", "--after: expected a number of seconds from 0 to 3600, got '1e300'"},
        BadCommandLine{"--after -1", "got '-1'"}, BadCommandLine{"--after 2s", "got '2s'"},
        BadCommandLine{"--frames 99999999999999999999", "--frames: expected a whole number of frames from 1 to"},
        BadCommandLine{"--frames 0", "--frames: expected a whole number of frames from 1 to"},
        BadCommandLine{"--level abc", "--level: expected a computer level from 0 to 2, got 'abc'"},
        BadCommandLine{"--level 3", "--level: expected a computer level from 0 to 2, got '3'"},
        BadCommandLine{"--width 1.5", "--width: expected a whole number of pixels from 16 to 16384, got '1.5'"},
        BadCommandLine{"--height 100000", "--height: expected a whole number of pixels from 16 to 16384"},
        BadCommandLine{"--seed -1", "--seed: expected a whole number from 0 to 4294967295, got '-1'"},
        BadCommandLine{"--seed 4294967296", "got '4294967296'"},
        BadCommandLine{"--ads maybe", "--ads: maybe not in {available,none}"},
        BadCommandLine{"--rooms 127.0.0.1:0", "--rooms: expected HOST[:PORT]"},
        BadCommandLine{"--no-such-option", "--no-such-option"}),
    [](const auto& test) {
        std::string name;  // "--after nan" is after_nan
        // GoogleTest allows only letters, digits and underscores in a case name, and no two alike.
        // Leading dashes vanish because the name is still empty, and a run of other characters
        // gives one underscore: "--after -1" becomes after_1, "--width 1.5" becomes width_1_5.
        for (const char ch : std::string(test.param.arguments)) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        }
        return name;
    });

TEST_F(AppTest, AFolderWithoutTheAssetsIsNamedInOneLine) {
    const std::string empty = (dir / "empty").string();
    std::filesystem::create_directories(empty);
    const AppRun run = runApp("--offscreen --frames 1 --assets '" + empty + "'" + dataDir());
    EXPECT_EQ(run.exitCode, 2);
    // Compares the whole output, not a part of it, so an extra line of logging would fail the
    // test.
    EXPECT_EQ(run.output,
              "The game's assets (art/manifest.json, data/, locale/) are not in " + empty + ": pass --assets DIR\n");
}

TEST_F(AppTest, ScreenshotThatCannotBeWrittenFailsWithTheReason) {
    // On Linux /dev/full can be opened but every write to it fails for lack of space, so the error
    // appears only while the data is being written.
    const AppRun run = runApp("--screenshot /dev/full --after 0 --scene Showcase" + dataDir());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("No space left on device"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Couldn't save the screenshot to /dev/full"), std::string::npos) << run.output;
    // The failure text has "save" but not "saved", so this search can match only a claim of
    // success.
    EXPECT_EQ(run.output.find("saved"), std::string::npos) << run.output;
}

TEST_F(AppTest, ScreenshotOfTheShowcaseShowsWorldAndInterface) {
    const std::string shot = (dir / "shot.png").string();
    const AppRun run = runApp("--offscreen --screenshot '" + shot + "' --after 0.5 --scene Showcase" + dataDir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto image = engine::PngImage::load(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 1280);
    ASSERT_EQ(image->height(), 720);

    // Two opposite corners, each three pixels in from its edges, lie outside everything the scene
    // draws.
    EXPECT_TRUE(near(image->pixel(3, 3), ShowcaseScene::kBackground));
    EXPECT_TRUE(near(image->pixel(1276, 716), ShowcaseScene::kBackground));

    // The unit stands at the world origin, in the middle of the screen, drawn from its art.
    const engine::Color unit = image->pixel(640, 360);
    // The wider tolerance demands a clear difference: at least one channel must be more than 10
    // away from the background.
    EXPECT_FALSE(near(unit, ShowcaseScene::kBackground, 10));
    EXPECT_FALSE(near(unit, {255, 0, 255, 255}, 10)) << "missing art";

    // The button, left of its caption: the reference layout is scaled by 720 / 1080.
    const float scale = 720.0f / ShowcaseScene::kReferenceResolution.y;
    // The button is centred across the screen, so 0.4 of its width to the left is still inside it,
    // a tenth of the width from its edge and clear of the caption.
    const int x = static_cast<int>(640 - ShowcaseScene::kButtonSize.x * 0.4f * scale);
    // The button's position counts upwards from the bottom edge while image rows count down. At a
    // scale of 2/3, a height of 90 would be 60 pixels up, at about row 660.
    const int y = static_cast<int>(720 - ShowcaseScene::kButtonPosition.y * scale);
    EXPECT_TRUE(near(image->pixel(x, y), ShowcaseScene::kButtonColor));
}

}  // namespace
