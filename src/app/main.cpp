// Artillery Battle: parses the command line, opens the SDL backend and runs the first scene, or
// renders it offscreen to a PNG and exits.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "app/LaunchOptions.h"
#include "app/OptionChecks.h"
#include "app/QuitAfterFrames.h"
#include "platform/backend/Backend.h"
#include "platform/core/AssetLocator.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/RasterDiskCache.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlLibrary.h"
#include "scenes/AppOptions.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneData.h"
#include "ui/sound/SoundLibrary.h"

namespace {

constexpr double kScreenshotFrame = 1.0 / 60.0;
constexpr double kMaxScreenshotSeconds = 3600;
constexpr long long kMaxFrames = 100'000'000;  // about 19 days at 60 frames a second
// The run cannot start as asked: a bad command line, no display, no assets.
constexpr int kExitCannotStart = 2;
constexpr const char* kNoDisplayMessage =
    "No display found: run with --offscreen --screenshot out.png to render without a window (or start an X server).";

void addOptions(CLI::App& cli, LaunchOptions& launch, AppOptions& game, CLI::Option*& seed) {
    using optionChecks::within;
    const CLI::Validator pixels = within(16, 16384, "a whole number of pixels");
    cli.add_option("--data-dir", launch.dataDir, "Folder of the preferences file (default: the user's data folder)");
    cli.add_option("--assets", launch.assetDir, "Folder of the game's assets (default: found beside the program)");
    cli.add_option("--scene", launch.scene, "First scene")->capture_default_str();
    cli.add_flag("--offscreen", launch.offscreen, "Render without a window");
    cli.add_flag("--software", launch.software, "Draw with SDL's software renderer in the window too");
    cli.add_option("--width", launch.width, "Output width in pixels")->capture_default_str()->check(pixels);
    cli.add_option("--height", launch.height, "Output height in pixels")->capture_default_str()->check(pixels);
    cli.add_option("--screenshot", launch.screenshot, "Render offscreen, save this PNG and exit");
    cli.add_option("--after", launch.after, "Seconds of game time played before the screenshot")
        ->capture_default_str()
        ->check(within(0.0, kMaxScreenshotSeconds, "a number of seconds"));
    cli.add_option("--frames", launch.frames, "Quit after this many frames")
        ->check(within(1LL, kMaxFrames, "a whole number of frames"));
    seed = cli.add_option("--seed", game.seed, "Seed of the random draws")
               ->check(within(0U, UINT32_MAX, "a whole number"));
    cli.add_option("--level", game.aiLevel, "Computer level: 0 easy, 1 normal, 2 hard")
        ->capture_default_str()
        ->check(within(0, 2, "a computer level"));
    cli.add_flag("--cards", game.cards, "Play with cards");
    cli.add_flag("--autoplay", game.autoplay, "Player one plays by itself (demonstrations, screenshots)");
    cli.add_option("--lang", launch.language, "Language (default: the system's)")
        ->check(CLI::IsMember({"en", "fr", "es"}));
}

// Only X11 and Wayland sessions announce their display; elsewhere SDL finds it itself.
bool hasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#else
    return true;
#endif
}

// --assets, or the folders where the checkout, an unpacked copy or an installed package keeps them.
std::string findAssets(const LaunchOptions& launch) {
    const engine::AssetSearch search =
        engine::AssetLocator::locate(launch.assetDir, engine::SdlLibrary::executableDir(), "kwbattle");
    if (search.folder.empty()) {
        std::string tried;
        for (const std::string& folder : search.tried) tried += (tried.empty() ? "" : ", ") + folder;
        std::cerr << "The game's assets (art/manifest.json, data/, locale/) are not in " << tried
                  << ": pass --assets DIR\n";
    }
    return search.folder;
}

std::string prefsPath(const LaunchOptions& launch) {
    if (launch.dataDir.empty()) return engine::PreferencesStore::defaultPath("artillery-battle");
    return (std::filesystem::path(launch.dataDir) / "prefs.sqlite").string();
}

void limitFrames(long long frames) {
    auto& o = engine::createGameObject("QuitAfterFrames");
    o.addComponent<QuitAfterFrames>().frames = frames;
    engine::dontDestroyOnLoad(o);
}

// Fixed frames of game time, so a screenshot shows the same moment on every machine.
int takeScreenshot(engine::Engine& engine, const LaunchOptions& launch) {
    const long long frames = std::max(1LL, std::llround(launch.after / kScreenshotFrame));
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(kScreenshotFrame);
    engine::Renderer* renderer = engine.backend().renderer();
    if (!renderer || !renderer->saveScreenshot(launch.screenshot)) {
        std::cerr << "Couldn't save the screenshot to " << launch.screenshot << "\n";
        return 1;
    }
    spdlog::info("Screenshot of '{}' after {} s saved to {}", launch.scene, launch.after, launch.screenshot);
    return 0;
}

// KW_REPORT_FIRST_FRAME=1 (start-up benchmark): draws the first frame and prints the steady clock
// at that moment, for the parent process to compare with its own clock read before exec.
void reportFirstFrame(engine::Engine& engine) {
    engine.frame(0.0);
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::cout << "first frame presented at steady clock " << std::fixed << now << " s" << std::endl;
}

// Told once the engine is gone, when the sound device no longer holds stderr.
class UnknownScene : public std::runtime_error {
public:
    explicit UnknownScene(const std::string& name) : std::runtime_error("Unknown scene '" + name + "'") {}
};

// Synthesises the sounds on a second thread while the first frames are drawn; the library is
// thread-safe, and a sound wanted before its turn is made at once on the main thread instead.
class SoundWarmUp {
public:
    SoundWarmUp()
        : thread_([this] {
              for (const std::string& name : SoundLibrary::names()) {
                  if (stop_) return;
                  SoundLibrary::get(name);
              }
          }) {}
    ~SoundWarmUp() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

int run(const LaunchOptions& launch, const AppOptions& game, const std::string& assetDir) {
    SoundWarmUp warmUp;
    engine::SdlBackendOptions window;
    window.width = launch.width;
    window.height = launch.height;
    window.offscreen = launch.offscreen || !launch.screenshot.empty();
    window.software = launch.software;
    engine::EngineOptions options;
    options.assetDir = assetDir;
    options.prefsPath = prefsPath(launch);
    options.language = launch.language;
    engine::RasterDiskCache::setActive(engine::RasterDiskCache::defaultFolder("artillery-battle"));
    auto backend = std::make_unique<engine::SdlBackend>(window);
    engine::SdlBackend& sdl = *backend;
    engine::Engine engine(std::move(backend), options);

    engine::Random::seed(game.seed);
    registerGameScenes(engine.scenes(), game);
    if (!engine.scenes().hasScene(launch.scene)) throw UnknownScene(launch.scene);
    if (launch.frames > 0) limitFrames(launch.frames);
    engine.scenes().loadSceneNow(launch.scene);
    int code = 0;
    if (!launch.screenshot.empty()) {
        code = takeScreenshot(engine, launch);
    } else {
        if (std::getenv("KW_REPORT_FIRST_FRAME")) reportFirstFrame(engine);
        engine.run();
    }
    sdl.leaveToSystemAtExit();
    return code;
}

int start(int argc, char** argv) {
    LaunchOptions launch;
    AppOptions game;
    CLI::App cli{"Artillery Battle: a turn-based artillery game on isometric boards."};
    CLI::Option* seed = nullptr;
    addOptions(cli, launch, game, seed);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help, or the fault and where to read the options.
        return cli.exit(e) == 0 ? 0 : kExitCannotStart;
    }

    if (!launch.offscreen && launch.screenshot.empty() && !hasDisplay()) {
        std::cerr << kNoDisplayMessage << "\n";
        return kExitCannotStart;
    }
    const std::string assetDir = findAssets(launch);
    if (assetDir.empty()) return kExitCannotStart;
    if (seed->count() == 0) game.seed = std::random_device{}();
    try {
        return run(launch, game, assetDir);
    } catch (const UnknownScene& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const scenedata::SceneDataError& e) {
        std::cerr << "Artillery Battle can't go on, its scene data is unusable: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Artillery Battle couldn't start: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return start(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Artillery Battle stopped: " << e.what() << "\n";
        return 1;
    }
}
