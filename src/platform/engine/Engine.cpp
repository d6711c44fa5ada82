/*
 * Assembles the engine's services over a backend and drives them frame by frame. The constructor
 * registers each service with the runtime, and later ones hold references to earlier ones, so the
 * order of construction matters. run() measures elapsed time and passes it to frame(), which
 * handles pending work and input, then fixed steps, updates, due timers and rendering. Both
 * frame() and the destructor enter the runtime's scope first, because components find their engine
 * through the current runtime.
 */
#include "platform/engine/Engine.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <spdlog/spdlog.h>

#include "platform/ads/HouseAdvertising.h"
#include "platform/backend/Backend.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/gameservices/GameServices.h"
#include "platform/input/EventSystem.h"
#include "platform/input/WorldRaycaster.h"
#include "platform/locale/Localization.h"
#include "platform/net/LanSession.h"
#include "platform/notify/NotificationSchedule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/purchases/SandboxStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiRenderer.h"

namespace engine {

namespace {
// Runs in the constructor's initialiser list, so an empty folder throws before the runtime is made
// current or any service is registered.
std::string requireAssetDir(std::string dir) {
    if (dir.empty()) throw std::invalid_argument("the engine needs its asset folder");
    return dir;
}
}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : backend_(std::move(backend)), assetDir_(requireAssetDir(std::move(options.assetDir))) {
    // The engine stays current after construction, as the newest engine, until another one
    // works: a program with one engine never has to enter it.
    runtime_.makeCurrent();
    runtime_.provide<Engine>(this);
    runtime_.setScreen(backend_.get());
    events_ = std::make_unique<EventSystem>();
    runtime_.provide<EventSystem>(events_.get());
    runtime_.provide<AudioDevice>(&backend_->audio());
    render_ = std::make_unique<RenderSystem>(assetDir_);
    runtime_.provide<RenderSystem>(render_.get());
    auto ui = std::make_unique<UiRenderer>();
    // The raycaster keeps working on the same UiRenderer after the render system takes ownership
    // below: moving the unique_ptr does not move the object. It has to be made first, since ui is
    // null after the move.
    events_->addRaycaster(std::make_unique<UiRaycaster>(*ui));
    events_->addRaycaster(std::make_unique<WorldRaycaster>());
    render_->addPass(std::move(ui));
    focus_ = std::make_unique<FocusNavigator>(*events_);
    runtime_.provide<FocusNavigator>(focus_.get());
    render_->addPass(std::make_unique<FocusRing>(*focus_));
    // The schedule, the store and house advertising below all take *prefs_, so this must come
    // before them.
    prefs_ = options.prefsPath.empty() ? PreferencesStore::inMemory() : PreferencesStore::open(options.prefsPath);
    locale_ = std::make_unique<Localization>();
    locale_->load(assetDir_ + "/locale");
    locale_->setLanguage(options.language.empty() ? Localization::systemLanguage() : options.language);
    // Platform screens that the engine does not build (the game services') read their phrases here.
    runtime_.provide<Localization>(locale_.get());
    notifications_ = std::make_unique<NotificationSchedule>(*prefs_);
    runtime_.provide<INotifications>(notifications_.get());
    // Without a renderer nobody can tap the purchase sheet.
    purchases_ = std::make_unique<SandboxStore>(
        *prefs_, *locale_, SandboxStore::Options{assetDir_ + "/data/products.json", backend_->renderer() == nullptr});
    runtime_.provide<IPurchaseService>(purchases_.get());
    houseAds_ = std::make_unique<HouseAdvertising>(*prefs_, *locale_, assetDir_);
    runtime_.provide<IAdvertisingService>(houseAds_.get());
    // Where each online region's room service is, read once: the game connects from several scenes.
    RoomService::current().settings.regions = RoomRegions::load(assetDir_);
    // Where the game services are, likewise; a test or the command line may point elsewhere after.
    GameServices::current().settings.config = GameServicesConfig::load(assetDir_);
}

// Replaces the registered pointer only. The engine does not take ownership, so the service must
// outlive its use by the game; the house advertising object stays alive beside it.
void Engine::provideAdvertising(IAdvertisingService& service) { runtime_.provide<IAdvertisingService>(&service); }

Engine::~Engine() {
    Runtime::Scope scope(runtime_);
    runtime_.shutDown();  // components' hooks still see the engine
    // Saved after the shutdown, so that what components write to the preferences in their last
    // hooks is kept.
    if (prefs_) prefs_->save();
}

Engine& Engine::current() {
    Engine* engine = Runtime::current().service<Engine>();
    assert(engine && "the current runtime belongs to no engine");
    return *engine;
}
bool Engine::exists() { return Runtime::exists() && Runtime::current().service<Engine>() != nullptr; }

template <class Fn>
void Engine::forEachLiveComponent(unsigned hook, Fn&& fn) {
    runtime_.scenes().forEachScene([&](Scene& scene) {
        const auto& list = scene.components();
        // Indexing with the size read again on each pass allows a hook to add components to this
        // list while it is being walked.
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            // The hook bit comes first, so components that do not override the hook are passed
            // over cheaply. One that has not started yet is skipped until runStarts() has reached
            // it.
            if ((c->hooks_ & hook) && c->started_ && c->isActiveAndEnabled()) fn(*c);
        }
    });
}

// Turns variable frame time into whole steps and carries the rest over: with a step of 0.02, an
// empty accumulator and dt of 0.05 give two steps and leave 0.01 for the next frame. The cap of
// 0.25 allows twelve steps at most, and time above it is dropped.
void Engine::runFixedSteps(double dt) {
    double& accumulator = runtime_.fixedAccumulator();
    accumulator += dt;
    auto& t = runtime_.time();
    // A long stall would otherwise run hundreds of steps at once.
    if (accumulator > 0.25) accumulator = 0.25;
    // The tiny margin keeps rounding from delaying a step when the accumulator lands just under a
    // whole one.
    while (accumulator + 1e-9 >= Time::kFixedStep) {
        accumulator -= Time::kFixedStep;
        t.fixedTime += Time::kFixedStep;
        t.inFixedStep = true;
        forEachLiveComponent(Component::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        // Physics moves only after fixedUpdate has run in all scenes, so a step sees everything
        // the components set for it. Scenes without a PhysicsWorld are passed over.
        runtime_.scenes().forEachScene([](Scene& scene) {
            if (PhysicsWorld* physics = scene.findModule<PhysicsWorld>())
                physics->step(static_cast<float>(Time::kFixedStep));
        });
        t.inFixedStep = false;
    }
}

void Engine::frame(double dt) {
    Runtime::Scope scope(runtime_);
    auto& t = runtime_.time();
    t.delta = dt;
    t.time += dt;
    // Read from the backend's clock, whereas time above adds up dt; the two part when run() caps a
    // long frame or skipTime() is used.
    t.realTime = backend_->clockSeconds();
    t.frame += 1;

    SceneManager& scenes = runtime_.scenes();
    scenes.processPending();
    notifications_->poll();
    purchases_->poll(t.time);
    // The local-network session's messages and link events, when this engine has made one.
    if (LanSession* session = runtime_.service<LanSession>()) session->poll();
    // The online room service's frames and events, likewise.
    if (RoomService* rooms = runtime_.service<RoomService>()) rooms->poll();
    // The game-services client's answers, likewise.
    if (GameServices* services = runtime_.service<GameServices>()) services->poll();

    bool windowClosed = false;
    backend_->pollEvents(pendingPointers_, pendingKeys_, pendingEdits_, windowClosed);
    if (windowClosed) quit_ = true;
    // The queues are emptied into locals before routing, so input injected by a handler waits for
    // the next frame instead of changing a list that is being walked. The clear() calls put the
    // moved-from vectors into a known state.
    auto pointers = std::move(pendingPointers_);
    auto keys = std::move(pendingKeys_);
    auto edits = std::move(pendingEdits_);
    pendingPointers_.clear();
    pendingKeys_.clear();
    pendingEdits_.clear();
    events_->beginFrame(backend_->screenSize());
    for (const auto& k : keys) {
        // A key the purchase service takes goes no further: neither the fullscreen switch, the
        // event system nor the focus sees it.
        if (purchases_->takeKey(k)) continue;
        if (k.key == Key::Fullscreen && k.down) backend_->toggleFullscreen();
        events_->processKey(k);
        if (k.down) focus_->keyDown(k.key);
    }
    for (const auto& p : pointers) {
        focus_->pointer(p);
        events_->processPointer(p);
    }
    for (const auto& edit : edits) events_->processText(edit);
    events_->processWheel(backend_->takeWheel());

    // Components must have started before their first fixedUpdate. The second call, after the
    // fixed steps, starts those created during the steps, so that they get update() in this same
    // frame.
    runtime_.runStarts();
    runFixedSteps(dt);
    runtime_.runStarts();
    forEachLiveComponent(Component::kUpdate, [](Component& c) { c.update(); });
    runtime_.scheduler().run(t.time, t.frame);
    forEachLiveComponent(Component::kLateUpdate, [](Component& c) { c.lateUpdate(); });
    // Destroyed objects are freed only here, after the hooks and timers of the frame, so none of
    // those loops loses an object under it.
    scenes.forEachScene([](Scene& scene) { scene.sweep(); });
    focus_->refresh();

    if (Renderer* r = backend_->renderer()) render_->render(scenes, *r);
}

void Engine::skipTime(double seconds) {
    if (seconds <= 0) return;
    auto& t = runtime_.time();
    t.time += seconds;
    double& accumulator = runtime_.fixedAccumulator();
    accumulator += seconds;
    const double steps = std::floor((accumulator + 1e-9) / Time::kFixedStep);
    accumulator -= steps * Time::kFixedStep;
    t.fixedTime += steps * Time::kFixedStep;
}

// A limit of zero or less means none. The limit counts clock time, not game time, and is tested
// after a frame, so at least one frame runs unless quit was already requested.
void Engine::run(double maxSeconds) {
    double last = backend_->clockSeconds();
    const double start = last;
    while (!quit_) {
        const double now = backend_->clockSeconds();
        double dt = now - last;
        last = now;
        if (dt > 0.1) dt = 0.1;  // a stalled frame must not fling objects across the board
        frame(dt);
        if (maxSeconds > 0 && now - start >= maxSeconds) break;
        // Without vsync, hold the loop near 60 frames a second instead of spinning a core.
        const double spent = backend_->clockSeconds() - now;
        // A frame that took 4 ms sleeps for about 12.7 ms; one that took longer than 16.7 ms does
        // not sleep.
        if (spent < 1.0 / 60.0) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60.0 - spent));
    }
}

GameObject& createGameObject(std::string name, GameObject* parent) {
    // A child joins its parent's scene even when another scene is active.
    Scene& scene = parent ? parent->scene() : Runtime::current().scenes().activeScene();
    return scene.createObject(std::move(name), parent);
}

}  // namespace engine
