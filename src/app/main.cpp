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
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "app/LaunchOptions.h"
#include "app/OptionChecks.h"
#include "app/QuitAfterBattle.h"
#include "app/QuitAfterFrames.h"
#include "battle/ReplayDirector.h"
#include "battle/ReplayError.h"
#include "battle/ReplayFile.h"
#include "platform/ads/HouseAdvertising.h"
#include "platform/audio/SynthesisStop.h"
#include "platform/backend/Backend.h"
#include "platform/core/AssetLocator.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/gameservices/GameServices.h"
#include "platform/net/LanAddress.h"
#include "platform/net/LanSession.h"
#include "platform/notify/NotificationSchedule.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/purchases/SandboxStore.h"
#include "platform/render/Renderer.h"
#include "platform/rooms/RoomService.h"
#include "platform/sdl/DesktopNotificationPresenter.h"
#include "platform/sdl/RasterDiskCache.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlLibrary.h"
#include "records/PersistentManagerScript.h"
#include "scenes/AppOptions.h"
#include "scenes/GameScenes.h"
#include "scenes/ReplayGameScene.h"
#include "scenes/SceneData.h"
#include "ui/sound/SoundLibrary.h"

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kMaxFixedSeconds = 3600;      // of fixed frames: a screenshot's wait, an offscreen battle
constexpr long long kMaxFrames = 100'000'000;  // about 19 days at 60 frames a second
// The run cannot start as asked: a bad command line, no display, no assets.
constexpr int kExitCannotStart = 2;
constexpr const char* kNoDisplayMessage =
    "No display found: run with --offscreen --screenshot out.png to render without a window (or start an X server).";

std::string sceneList() {
    std::string list;
    for (const std::string& name : gameSceneNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

void addNetworkOptions(CLI::App& cli, LaunchOptions& launch) {
    using optionChecks::within;
    const CLI::Validator port = within(1, 65535, "a port");
    CLI::Option* host = cli.add_flag("--host", launch.host, "Host a local-network battle with cards");
    cli.add_option("--join", launch.join, "Join the local-network battle of this host (default port: the game's)")
        ->check(optionChecks::hostAndPort())
        ->excludes(host);
    cli.add_option("--lan-port", launch.lanPort, "Port of local-network battles")->check(port);
    cli.add_option("--lan-discovery-port", launch.lanDiscoveryPort, "Port of local-network discovery")->check(port);
    cli.add_option("--lan-broadcast", launch.lanBroadcast, "Address a host announces itself to (dotted IPv4)")
        ->check(optionChecks::dottedIPv4());
    cli.add_option("--rooms", launch.rooms,
                   "Room service of online battles for every region, instead of the regions file (default port: "
                   "5055)")
        ->check(optionChecks::hostAndPort());
    cli.add_option("--services", launch.services,
                   "Game services' server for sign-in, cloud saves and leaderboards, instead of the services file "
                   "(default port: 5080)")
        ->check(optionChecks::hostAndPort());
    cli.add_option("--replay", launch.replay,
                   "Play back a replay file (replays are kept in the replays folder beside the preferences)")
        ->excludes(host)
        ->excludes("--join")
        ->excludes("--scene");
}

void addOptions(CLI::App& cli, LaunchOptions& launch, AppOptions& game, CLI::Option*& seed) {
    using optionChecks::within;
    const CLI::Validator pixels = within(16, 16384, "a whole number of pixels");
    cli.add_option("--data-dir", launch.dataDir, "Folder of the preferences file (default: the user's data folder)");
    cli.add_option("--assets", launch.assetDir, "Folder of the game's assets (default: found beside the program)");
    cli.add_option("--scene", launch.scene, "First scene: " + sceneList())->capture_default_str();
    cli.add_flag("--offscreen", launch.offscreen, "Render without a window");
    cli.add_flag("--software", launch.software, "Draw with SDL's software renderer in the window too");
    cli.add_option("--width", launch.width, "Output width in pixels")->capture_default_str()->check(pixels);
    cli.add_option("--height", launch.height, "Output height in pixels")->capture_default_str()->check(pixels);
    cli.add_option("--screenshot", launch.screenshot, "Render offscreen, save this PNG and exit");
    cli.add_option("--after", launch.after, "Seconds of game time played before the screenshot")
        ->capture_default_str()
        ->check(within(0.0, kMaxFixedSeconds, "a number of seconds"));
    cli.add_option("--frames", launch.frames, "Quit after this many frames")
        ->check(within(1LL, kMaxFrames, "a whole number of frames"));
    cli.add_flag("--quit-after-battle", launch.quitAfterBattle,
                 "Quit 6 s after the battle ends, its win/lose dialog shown (with --autoplay: demonstrations, "
                 "benchmarks; with --replay: exit 0 when the playback ends as recorded, 1 when not); offscreen, "
                 "frames of 1/60 s are played as fast as they are drawn");
    seed = cli.add_option("--seed", game.seed, "Seed of the random draws")
               ->check(within(0U, UINT32_MAX, "a whole number"));
    cli.add_option("--level", game.aiLevel, "Computer level: 0 easy, 1 normal, 2 hard")
        ->capture_default_str()
        ->check(within(0, 2, "a computer level"));
    cli.add_flag("--cards", game.cards, "Play with cards");
    cli.add_flag("--autoplay", game.autoplay, "Player one plays by itself (demonstrations, screenshots)");
    cli.add_option("--ads", launch.ads, "Whether house advertising has advertisements to show: available or none")
        ->capture_default_str()
        ->check(CLI::IsMember({"available", "none"}));
    cli.add_option("--lang", launch.language, "Language (default: the system's)")
        ->check(CLI::IsMember({"en", "fr", "es"}));
    addNetworkOptions(cli, launch);
    cli.add_option("--store-answer", launch.storeAnswer,
                   "How the sandbox store answers Buy for this run: success, cancelled, failed, or pending (then "
                   "success after a few seconds)")
        ->check(CLI::IsMember({"success", "cancelled", "failed", "pending"}));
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

void quitAfterBattle() {
    auto& o = engine::createGameObject("QuitAfterBattle");
    o.addComponent<QuitAfterBattle>();
    engine::dontDestroyOnLoad(o);
}

// Fixed frames of game time (the same moments on every machine) as fast as they are drawn, for
// `seconds` or until the game quits.
void playFixedFrames(engine::Engine& engine, double seconds) {
    const long long frames = std::max(1LL, std::llround(seconds / kFixedFrame));
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(kFixedFrame);
}

// Offscreen nobody watches the battle: it is played in fixed frames, and one that never ends fails the run.
int playBattleOffscreen(engine::Engine& engine) {
    playFixedFrames(engine, kMaxFixedSeconds);
    if (engine.quitRequested()) return 0;
    std::cerr << "The battle didn't end within " << kMaxFixedSeconds << " s of game time\n";
    return 1;
}

int takeScreenshot(engine::Engine& engine, const LaunchOptions& launch, const std::string& scene) {
    playFixedFrames(engine, launch.after);
    engine::Renderer* renderer = engine.backend().renderer();
    if (!renderer || !renderer->saveScreenshot(launch.screenshot)) {
        std::cerr << "Couldn't save the screenshot to " << launch.screenshot << "\n";
        return 1;
    }
    spdlog::info("Screenshot of '{}' after {} s saved to {}", scene, launch.after, launch.screenshot);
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
    explicit UnknownScene(const std::string& name)
        : std::runtime_error("Unknown scene '" + name + "' (the scenes are " + sceneList() + ")") {}
};

// The synthesis's scratch buffers, freed in this thread's own malloc arena, would otherwise stay
// resident for the whole run.
void releaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Every thread shares the main arena: the sound threads' own arenas would each keep megabytes of
// freed scratch resident, and they allocate too rarely to contend for it. Pictures and sound
// buffers from a fixed size up get pages of their own, given back when freed: in the heap, the
// holes they leave as pictures come and go stay resident (5 MB over a battle at 1080p).
void configureMalloc() {
#ifdef __GLIBC__
    constexpr int kOwnPagesFrom = 256 << 10;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

// Synthesises the sounds on a second thread while the first frames are drawn; the library is
// thread-safe, and a sound wanted before its turn is made at once on the main thread instead.
// A quit stops it within one synthesis step, not one whole clip (a music loop takes a while).
class SoundWarmUp {
public:
    SoundWarmUp()
        : thread_([this] {
              const engine::synth::SynthesisStop stopping(stop_);
              try {
                  for (const std::string& name : SoundLibrary::names()) SoundLibrary::get(name);
                  releaseFreedMemory();
              } catch (const engine::synth::SynthesisStop::Stopped&) {
                  // The game is quitting: what is left is never needed.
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

// As the local-network dialog does: both devices play with cards; joining goes to the host given.
void chooseLocalNetwork(const LaunchOptions& launch) {
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.startGameAsHost = launch.host;
    record.playWithCards = true;
    record.joinAddress = launch.join;
}

void applyNetworkSettings(const LaunchOptions& launch) {
    constexpr std::uint16_t kDefaultRoomsPort = 5055;  // the port of the game's regions file
    engine::LanSessionSettings& settings = engine::LanSession::current().settings;
    if (launch.lanPort > 0) settings.networkPort = static_cast<std::uint16_t>(launch.lanPort);
    if (launch.lanDiscoveryPort > 0) settings.discoveryPort = static_cast<std::uint16_t>(launch.lanDiscoveryPort);
    if (!launch.lanBroadcast.empty()) settings.broadcastAddress = launch.lanBroadcast;
    if (const auto rooms = engine::parseHostAndPort(launch.rooms, kDefaultRoomsPort))
        engine::RoomService::current().settings.endpointOverride = engine::RoomEndpoint{rooms->host, rooms->port};
    constexpr std::uint16_t kDefaultServicesPort = 5080;  // the port of the game's services file
    if (const auto services = engine::parseHostAndPort(launch.services, kDefaultServicesPort))
        engine::GameServices::current().settings.endpointOverride =
            engine::GameServicesEndpoint{services->host, services->port};
}

// The scene the run starts in, its choices made as the home screen would make them.
std::string firstScene(const LaunchOptions& launch, std::optional<ReplayRecord> replay) {
    if (replay) {
        setReplayToPlay(std::move(*replay), launch.quitAfterBattle);
        return "ReplayGame";
    }
    if (launch.host || !launch.join.empty()) {
        chooseLocalNetwork(launch);
        return "localMultiGame";
    }
    return launch.scene;
}

int run(const LaunchOptions& launch, const AppOptions& game, const std::string& assetDir,
        std::optional<ReplayRecord> replay) {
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
    engine.notifications().setPresenter(std::make_unique<engine::DesktopNotificationPresenter>("Artillery Battle"));
    if (const auto answer = engine::StoreAnswers::named(launch.storeAnswer)) engine.purchases().overrideAnswer(*answer);
    engine.houseAds().setAvailable(launch.ads == "available");

    engine::Random::seed(game.seed);
    registerGameScenes(engine.scenes(), game);
    applyNetworkSettings(launch);
    const bool playingBack = replay.has_value();
    const std::string scene = firstScene(launch, std::move(replay));
    if (!engine.scenes().hasScene(scene)) throw UnknownScene(scene);
    if (launch.frames > 0) limitFrames(launch.frames);
    // A playback ends itself once it has told whether it matched.
    if (launch.quitAfterBattle && !playingBack) quitAfterBattle();
    engine.scenes().loadSceneNow(scene);
    int code = 0;
    if (!launch.screenshot.empty()) {
        code = takeScreenshot(engine, launch, scene);
    } else if (launch.quitAfterBattle && window.offscreen) {
        code = playBattleOffscreen(engine);
    } else {
        if (std::getenv("KW_REPORT_FIRST_FRAME")) reportFirstFrame(engine);
        engine.run();
    }
    if (playingBack && launch.quitAfterBattle && code == 0) code = ReplayDirector::verdict().value_or(false) ? 0 : 1;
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
    std::optional<ReplayRecord> replay;
    if (!launch.replay.empty()) {
        try {
            replay = ReplayFile::read(launch.replay);
        } catch (const ReplayError& e) {
            std::cerr << e.what() << "\n";
            return kExitCannotStart;
        }
    }
    const std::string assetDir = findAssets(launch);
    if (assetDir.empty()) return kExitCannotStart;
    if (seed->count() == 0) game.seed = std::random_device{}();
    try {
        return run(launch, game, assetDir, std::move(replay));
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
    configureMalloc();
    try {
        return start(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Artillery Battle stopped: " << e.what() << "\n";
        return 1;
    }
}
