// Artillery Battle: parses the command line, opens the SDL backend and runs the first scene, or
// renders it offscreen to a PNG and exits.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "scenes/AppOptions.h"
#include "app/LaunchOptions.h"
#include "app/QuitAfterFrames.h"
#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlBackend.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneData.h"
#include "ui/sound/SoundLibrary.h"

namespace {

constexpr double kScreenshotFrame = 1.0 / 60.0;
constexpr int kExitNoDisplay = 2;
constexpr const char* kNoDisplayMessage =
    "No display found: run with --offscreen --screenshot out.png to render without a window (or start an X server).";

void addOptions(CLI::App& cli, LaunchOptions& launch, AppOptions& game, CLI::Option*& seed) {
    cli.add_option("--data-dir", launch.dataDir, "Folder of the preferences file (default: the user's data folder)");
    cli.add_option("--scene", launch.scene, "First scene")->capture_default_str();
    cli.add_flag("--offscreen", launch.offscreen, "Render without a window");
    cli.add_option("--width", launch.width, "Output width in pixels")
        ->capture_default_str()
        ->check(CLI::Range(16, 16384));
    cli.add_option("--height", launch.height, "Output height in pixels")
        ->capture_default_str()
        ->check(CLI::Range(16, 16384));
    cli.add_option("--screenshot", launch.screenshot, "Render offscreen, save this PNG and exit");
    cli.add_option("--after", launch.after, "Seconds of game time played before the screenshot")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", launch.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    seed = cli.add_option("--seed", game.seed, "Seed of the random draws");
    cli.add_option("--level", game.aiLevel, "Computer level: 0 easy, 1 normal, 2 hard")
        ->capture_default_str()
        ->check(CLI::Range(0, 2));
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

std::string prefsPath(const LaunchOptions& launch) {
    if (launch.dataDir.empty()) return engine::PreferencesStore::defaultPath("artillery-battle");
    return (std::filesystem::path(launch.dataDir) / "prefs.sqlite").string();
}

void seedRandom(bool seeded, AppOptions& game) {
    if (!seeded) game.seed = std::random_device{}();
    engine::Random::seed(game.seed);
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

int run(const LaunchOptions& launch) {
    SoundWarmUp warmUp;
    engine::SdlBackendOptions window;
    window.width = launch.width;
    window.height = launch.height;
    window.offscreen = launch.offscreen || !launch.screenshot.empty();
    engine::EngineOptions options;
    options.prefsPath = prefsPath(launch);
    options.language = launch.language;
    engine::Engine engine(std::make_unique<engine::SdlBackend>(window), options);

    registerGameScenes(engine.scenes());
    if (!engine.scenes().hasScene(launch.scene)) {
        std::cerr << "Unknown scene '" << launch.scene << "'\n";
        return 1;
    }
    if (launch.frames > 0) limitFrames(launch.frames);
    engine.scenes().loadSceneNow(launch.scene);
    if (!launch.screenshot.empty()) return takeScreenshot(engine, launch);
    engine.run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions launch;
    AppOptions& game = appOptions();
    CLI::App cli{"Artillery Battle: a turn-based artillery game on isometric boards."};
    CLI::Option* seed = nullptr;
    addOptions(cli, launch, game, seed);
    CLI11_PARSE(cli, argc, argv);

    if (!launch.offscreen && launch.screenshot.empty() && !hasDisplay()) {
        std::cerr << kNoDisplayMessage << "\n";
        return kExitNoDisplay;
    }
    seedRandom(seed->count() > 0, game);
    try {
        return run(launch);
    } catch (const scenedata::SceneDataError& e) {
        std::cerr << "Artillery Battle can't go on, its scene data is unusable: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Artillery Battle couldn't start: " << e.what() << "\n";
        return 1;
    }
}
