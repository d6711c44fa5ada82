/*
 * Drives a complete engine on simulated time, one frame after another, with injected fingers and
 * keys. The constructor sets up the data folder, engine, clock, seed and scenes in that order, and
 * the destructor undoes what outlives the engine. Time moves in frames(), which the waiting and
 * input methods end up calling. Object names and world points are turned into screen points first,
 * then go through pointer(), which injects the event, remembers the finger's position for a later
 * release() and runs a frame.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "records/PersistentManagerScript.h"
#include "scenes/GameScenes.h"

namespace test {

namespace {
// A finger comes to rest before it lifts; physics sees the last position at a fixed step.
constexpr double kRestBeforeLift = 0.1;

// The process id keeps parallel test programs apart, and the counter keeps harnesses of one
// program apart. A process id can come round again, so a folder left under the same name is
// emptied first.
std::filesystem::path freshTempDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("kw-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    // Decided once here, because the destructor deletes the folder only when the harness made it.
    ownsDataDir_ = options_.dataDir.empty();
    dataDir_ = ownsDataDir_ ? freshTempDir() : options_.dataDir;
    auto backend = std::make_unique<engine::HeadlessBackend>(options_.screen);
    // The raw pointer is taken before the move below hands the backend to the engine; it is for
    // use only while the engine lives.
    backend_ = backend.get();
    engine::EngineOptions eo;
    eo.assetDir = options_.assetDir.empty() ? std::string(KW_DEFAULT_ASSET_DIR) : options_.assetDir.string();
    eo.prefsPath = (dataDir_ / "prefs.sqlite").string();
    eo.language = options_.language;
    engine_ = std::make_unique<engine::Engine>(std::move(backend), eo);
    engine_->runtime().provide<engine::WallClock>(&wallClock_);
    // A reopened store that already holds a choice keeps it; only a store without the key gets 0.
    if (options_.signedOutOfServices && !engine_->prefs().hasKey("GPGpref")) engine_->prefs().setInt("GPGpref", 0);
    engine::Random::seed(options_.seed);
    if (options_.registerGameScenes) registerGameScenes(engine_->scenes());
}

Harness::~Harness() {
    // The engine goes first, so it no longer exists when the folder with its preferences file is
    // deleted. The error code keeps a failed removal from throwing out of the destructor.
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::registerScene(const std::string& name, engine::SceneManager::Builder builder) {
    engine_->scenes().registerScene(name, std::move(builder));
}

bool Harness::loadScene(const std::string& name) {
    if (!engine_->scenes().loadSceneNow(name)) return false;
    frame();
    return true;
}

void Harness::chooseMode(const ModeChoice& mode) {
    auto scope = enter();
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.IA_Level = mode.computerLevel;
    record.playWithCards = mode.cards;
    record.startGameAsHost = mode.host;
}

// Both clocks advance before the engine's frame, so code run in that frame already reads the new
// time.
void Harness::frames(int count) {
    for (int i = 0; i < count; ++i) {
        backend_->advanceClock(options_.frameTime);
        wallClock_.advance(options_.frameTime);
        engine_->frame(options_.frameTime);
    }
}

void Harness::seconds(double s) {
    // The small margin absorbs rounding in the summed frame times. At 1/60 s of game time per
    // frame, 0.1 s takes 6 frames; a sum a hair below the end would otherwise cost a seventh.
    const double end = time() + s - 1e-9;
    while (time() < end) frame();
}

// The condition is tested before the deadline, so one that already holds runs no frame, and one
// met by the last frame still counts.
bool Harness::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = time() + maxSeconds;
    while (!pred()) {
        if (time() >= end) return false;
        frame();
    }
    return true;
}

double Harness::time() const { return engine_->runtime().time().time; }

engine::GameObject* Harness::find(const std::string& name) {
    const auto in = enter();
    if (engine::GameObject* o = engine::GameObject::find(name)) return o;
    engine::GameObject* found = nullptr;
    engine_->scenes().forEachScene([&](engine::Scene& s) {
        // The first match stays while the walk goes on over the remaining scenes.
        if (!found) found = s.find(name, true);
    });
    return found;
}

engine::GameObject& Harness::get(const std::string& name) {
    engine::GameObject* o = find(name);
    if (!o) {
        // The failure is recorded for the test report, then the throw leaves the caller, since a
        // reference has to refer to some object.
        ADD_FAILURE() << "no object named " << name;
        throw std::runtime_error("no object named " + name);
    }
    return *o;
}

engine::Vec2 Harness::worldToScreen(engine::Vec3 world) {
    const auto in = enter();
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        ADD_FAILURE() << "no camera to project through";
        return {};
    }
    return cam->worldToScreenPoint(world);
}

// A RectTransform decides the route: a rectangle at x 100 with width 200 gives x 200, while any
// other object is projected through the main camera.
engine::Vec2 Harness::screenPointOf(const engine::GameObject& object) {
    const auto in = enter();
    if (auto* rt = object.getComponent<engine::RectTransform>()) {
        const engine::Rect r = rt->screenRect();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    return worldToScreen(object.transform().position());
}

// Running a frame per event lets the engine handle each one before the next is injected, so a tap
// is spread over two frames.
void Harness::pointer(engine::PointerPhase phase, engine::Vec2 screen, int finger) {
    engine_->injectPointer({finger, phase, screen});
    lastPointer_[finger % 10] = screen;
    frame();
}

void Harness::pressScreen(engine::Vec2 screen, int finger) { pointer(engine::PointerPhase::Began, screen, finger); }
void Harness::press(const std::string& objectName, int finger) { pressScreen(screenPointOf(get(objectName)), finger); }
void Harness::pressAt(engine::Vec3 world, int finger) { pressScreen(worldToScreen(world), finger); }
void Harness::moveScreen(engine::Vec2 screen, int finger) { pointer(engine::PointerPhase::Moved, screen, finger); }
void Harness::moveTo(engine::Vec3 world, int finger) { moveScreen(worldToScreen(world), finger); }
void Harness::release(int finger) { releaseScreen(lastPointer_[finger % 10], finger); }
void Harness::releaseAt(engine::Vec3 world, int finger) { releaseScreen(worldToScreen(world), finger); }
void Harness::releaseScreen(engine::Vec2 screen, int finger) { pointer(engine::PointerPhase::Ended, screen, finger); }

void Harness::tapScreen(engine::Vec2 screen) {
    pressScreen(screen);
    release();
}
void Harness::tap(const std::string& objectName) { tapScreen(screenPointOf(get(objectName))); }
void Harness::tapAt(engine::Vec3 world) { tapScreen(worldToScreen(world)); }

void Harness::longPress(const std::string& objectName, double holdSeconds) {
    press(objectName);
    seconds(holdSeconds);
    release();
}

// The start point is read before the press and the target is projected after the hold, so a camera
// that moved meanwhile is taken into account.
void Harness::drag(const std::string& objectName, engine::Vec3 toWorld, double holdSeconds, double secs) {
    const engine::Vec2 from = screenPointOf(get(objectName));
    pressScreen(from);
    seconds(holdSeconds);
    const engine::Vec2 to = worldToScreen(toWorld);
    // With 1/60 s frames, 0.3 s gives 18 moves, the first 1/18 of the way and the last exactly on
    // the target. A duration of 0 still gives two moves: halfway, then the end.
    const int steps = std::max(2, static_cast<int>(secs / options_.frameTime));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        moveScreen({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    seconds(kRestBeforeLift);
    release();
}

// Key down and key up get a frame each, so the engine runs one frame with the key held.
void Harness::pressKey(engine::Key key) {
    engine_->injectKey({key, true});
    frame();
    engine_->injectKey({key, false});
    frame();
}

}  // namespace test
