/*
 * Builds the engine's services and advances them one frame at a time, with run supplying measured
 * time and frame also callable directly. A new component passes through two queues:
 * endConstruction wakes and enables those built in a scope, waking queues them for runStarts, and
 * only started components receive frame hooks. The current engine and the Time state are shared
 * globals, so hooks reach both without being handed them.
 */
#include "platform/core/Engine.h"

#include <chrono>
#include <thread>

#include <spdlog/spdlog.h>

#include "platform/backend/Backend.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/WorldRaycaster.h"
#include "platform/locale/Localization.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiRenderer.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : backend_(std::move(backend)), assetDir_(options.assetDir.empty() ? KW_DEFAULT_ASSET_DIR : options.assetDir) {
    // Published before the services are built, so their constructors can already reach this
    // engine. The destructor puts the previous one back, which means nested engines must be
    // destroyed in reverse order of creation.
    previous_ = gCurrent;
    gCurrent = this;
    Time::state() = {};
    scenes_ = std::make_unique<SceneManager>();
    events_ = std::make_unique<EventSystem>();
    render_ = std::make_unique<RenderSystem>(assetDir_);
    auto ui = std::make_unique<UiRenderer>();
    // The raycaster gets its reference before ownership moves to the render system; moving the
    // unique_ptr leaves the renderer's address unchanged.
    events_->addRaycaster(std::make_unique<UiRaycaster>(*ui));
    events_->addRaycaster(std::make_unique<WorldRaycaster>());
    render_->addPass(std::move(ui));
    prefs_ = options.prefsPath.empty() ? PreferencesStore::inMemory() : PreferencesStore::open(options.prefsPath);
    locale_ = std::make_unique<Localization>();
    locale_->load(assetDir_ + "/locale");
    locale_->setLanguage(options.language.empty() ? Localization::systemLanguage() : options.language);
}

Engine::~Engine() {
    scenes_.reset();  // components' hooks still see the engine
    scheduler_ = Scheduler();
    // Saved after the scenes are gone, so preferences written by components' closing hooks are
    // included.
    if (prefs_) prefs_->save();
    gCurrent = previous_;
}

Engine& Engine::current() { return *gCurrent; }
bool Engine::exists() { return gCurrent != nullptr; }

void Engine::queueAwake(Component& c) { pendingAwake_.emplace_back(&c); }

void Engine::endConstruction() {
    // Inner scopes only lower the depth. The outermost takes the queue into a local, so an awake
    // that opens a new scope fills a fresh queue and does not disturb the loops below. Components
    // on inactive objects are not woken here, and the refresh leaves them alone.
    if (--constructionDepth_ > 0) return;
    // Awake every new component first, then enable them: builders wire references both ways.
    auto queued = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& c : queued)
        if (c && c->gameObject().activeInHierarchy()) c->runAwake();
    for (auto& c : queued)
        if (c) c->refreshEnabledState();
}

void Engine::markSceneLoaded() {
    Time::state().levelLoadTime = Time::state().time;
    // Time left over from before the load must not trigger a fixed step in the new scene.
    fixedAccumulator_ = 0;
}

template <class Fn>
void Engine::forEachLiveComponent(unsigned hook, Fn&& fn) {
    scenes_->forEachScene([&](Scene& scene) {
        const auto& list = scene.components();
        // Indexed, with the size read again each round, because a hook may add components and make
        // the list reallocate.
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if ((c->hooks_ & hook) && c->started_ && c->isActiveAndEnabled()) fn(*c);
        }
    });
}

void Engine::runStarts() {
    // A start hook may wake more components; they join this pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // A component that is inactive or disabled now stays queued and is tried again on later
        // passes.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& c) { return !c || c->started_; });
}

void Engine::runFixedSteps(double dt) {
    fixedAccumulator_ += dt;
    auto& t = Time::state();
    // A long stall would otherwise run hundreds of steps at once.
    if (fixedAccumulator_ > 0.25) fixedAccumulator_ = 0.25;
    // The small tolerance keeps rounding from delaying a step that is due. Of 0.05 s, two steps
    // run and 0.01 s stays for the next frame; another 0.05 s then yields three.
    while (fixedAccumulator_ + 1e-9 >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        t.fixedTime += Time::kFixedStep;
        t.inFixedStep = true;
        forEachLiveComponent(Component::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        scenes_->forEachScene([](Scene& scene) {
            if (scene.hasPhysics()) scene.physics().step(static_cast<float>(Time::kFixedStep));
        });
        t.inFixedStep = false;
    }
}

void Engine::frame(double dt) {
    // Saved and restored around the frame, so engines stepped in turn each see themselves as
    // current.
    Engine* previous = gCurrent;
    gCurrent = this;
    auto& t = Time::state();
    t.delta = dt;
    t.time += dt;
    t.realTime = backend_->clockSeconds();
    t.frame += 1;

    scenes_->processPending();

    bool windowClosed = false;
    // Polling appends, so injected input comes ahead of the backend's. Moving the queues into
    // locals leaves input injected by a handler for the next frame. Keys are routed before
    // pointers and text, whatever order they arrived in across kinds.
    backend_->pollEvents(pendingPointers_, pendingKeys_, pendingEdits_, windowClosed);
    if (windowClosed) quit_ = true;
    auto pointers = std::move(pendingPointers_);
    auto keys = std::move(pendingKeys_);
    auto edits = std::move(pendingEdits_);
    pendingPointers_.clear();
    pendingKeys_.clear();
    pendingEdits_.clear();
    events_->beginFrame(backend_->screenSize());
    for (const auto& k : keys) events_->processKey(k);
    for (const auto& p : pointers) events_->processPointer(p);
    for (const auto& edit : edits) events_->processText(edit);

    runStarts();
    runFixedSteps(dt);
    // Components woken by input already started above; this second pass catches those woken during
    // fixed steps, so their start still precedes their first update.
    runStarts();
    forEachLiveComponent(Component::kUpdate, [](Component& c) { c.update(); });
    scheduler_.run(t.time, t.frame);
    forEachLiveComponent(Component::kLateUpdate, [](Component& c) { c.lateUpdate(); });
    // Swept only after the last hooks, so objects destroyed earlier in the frame are not freed
    // under a running loop, and before rendering.
    scenes_->forEachScene([](Scene& scene) { scene.sweep(); });

    if (Renderer* r = backend_->renderer()) render_->render(*scenes_, *r);
    gCurrent = previous;
}

void Engine::run(double maxSeconds) {
    double last = backend_->clockSeconds();
    const double start = last;
    while (!quit_) {
        const double now = backend_->clockSeconds();
        double dt = now - last;
        last = now;
        // The excess is dropped, not caught up: after a 2 s stall game time advances 0.1 s, or
        // about five fixed steps.
        if (dt > 0.1) dt = 0.1;  // a stalled frame must not fling objects across the board
        frame(dt);
        // Measured on the real clock and tested after the frame, so a short limit still runs one
        // frame; zero or less means no limit.
        if (maxSeconds > 0 && now - start >= maxSeconds) break;
        // Without vsync, hold the loop near 60 frames a second instead of spinning a core.
        const double spent = backend_->clockSeconds() - now;
        if (spent < 1.0 / 60.0) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60.0 - spent));
    }
}

GameObject& createGameObject(std::string name, GameObject* parent) {
    // Without a parent a current engine must exist, since its active scene is used.
    Scene& scene = parent ? parent->scene() : Engine::current().scenes().activeScene();
    return scene.createObject(std::move(name), parent);
}

}  // namespace engine
