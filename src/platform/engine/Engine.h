#pragma once
// The engine instance: it assembles the modules (the core's runtime, input routing, rendering,
// the preferences store, localisation) over a backend, and runs the frame loop. Several engines
// may live in one process; each has its own clock, chance, scenes, singletons and services, and
// the one at work (in its frame, or in a Scope) is the current one.
//
// One frame, in order:
//   1. a scene load requested during the last frame happens; notifications due are shown; the
//      purchase service's due answers reach the game; the local-network session's messages and
//      events are handled
//   2. input events are routed (UI first, then colliders); the keyboard focus takes its keys, and
//      an open purchase sheet the back key
//   3. fixed steps of 0.02 s, as many as the elapsed time holds: fixedUpdate, physics step,
//      trigger callbacks
//   4. start() of components that have not started, then update()
//   5. delayed calls and timed sequences that are due
//   6. lateUpdate(), then objects destroyed during the frame are freed; a keyboard focus that
//      was covered or went away moves on
//   7. render
//
// The keyboard focus (FocusNavigator) is the engine's, not a scene's: every scene's buttons,
// sliders and fields take Tab, the arrows and Return without any wiring, and a game part that
// is not a control joins the Tab order as a FocusTarget component.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/input/InputEvent.h"
#include "platform/input/TextEdit.h"

namespace engine {

class Backend;
class EventSystem;
class FocusNavigator;
class RenderSystem;
class PreferencesStore;
class Localization;
class NotificationSchedule;
class SandboxStore;
class HouseAdvertising;
class IAdvertisingService;

struct EngineOptions {
    std::string assetDir;   // required: the folder of art/, data/ and locale/
    std::string prefsPath;  // empty: in memory only
    std::string language;   // empty: the system's language
};

class Engine {
public:
    // Throws std::invalid_argument when options.assetDir is empty.
    Engine(std::unique_ptr<Backend> backend, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine at work on this thread. Using the engine with none is a bug.
    static Engine& current();
    static bool exists();

    // Makes this engine current until the scope ends (a test reading one of two engines).
    Runtime::Scope enter() { return Runtime::Scope(runtime_); }

    Runtime& runtime() { return runtime_; }
    SceneManager& scenes() { return runtime_.scenes(); }
    Scheduler& scheduler() { return runtime_.scheduler(); }
    EventSystem& events() { return *events_; }
    FocusNavigator& focus() { return *focus_; }
    RenderSystem& render() { return *render_; }
    Backend& backend() { return *backend_; }
    PreferencesStore& prefs() { return *prefs_; }
    Localization& locale() { return *locale_; }
    // The schedule of local notifications; game code reaches it as the INotifications service.
    NotificationSchedule& notifications() { return *notifications_; }
    // The purchase service's provider; game code reaches it as the IPurchaseService service.
    SandboxStore& purchases() { return *purchases_; }
    // House advertising, the run's advertising service unless another is provided; game code
    // reaches the service as IAdvertisingService.
    HouseAdvertising& houseAds() { return *houseAds_; }
    // A real ad network in place of house advertising, before the first scene loads.
    void provideAdvertising(IAdvertisingService& service);
    const std::string& assetDir() const { return assetDir_; }

    // One frame of dt seconds of game time.
    void frame(double dt);
    // Lets game time pass without frames, for a headless driver over a span in which frames would
    // only poll an unchanged state: nothing moves and no timer falls due. Fixed time moves on by
    // the whole steps the span holds.
    void skipTime(double seconds);
    // Runs frames on the backend's clock until quit is requested or the window closes.
    void run(double maxSeconds = -1);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Queued input, routed at the start of the next frame (tests inject here).
    void injectPointer(const PointerInput& p) { pendingPointers_.push_back(p); }
    void injectKey(const KeyInput& k) { pendingKeys_.push_back(k); }
    void injectText(const TextEdit& t) { pendingEdits_.push_back(t); }

private:
    void runFixedSteps(double dt);
    // Runs one frame hook on every started, active and enabled component that overrides it.
    template <class Fn>
    void forEachLiveComponent(unsigned hook, Fn&& fn);

    std::unique_ptr<Backend> backend_;
    Runtime runtime_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<FocusNavigator> focus_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<PreferencesStore> prefs_;
    std::unique_ptr<Localization> locale_;
    std::unique_ptr<NotificationSchedule> notifications_;
    std::unique_ptr<SandboxStore> purchases_;
    std::unique_ptr<HouseAdvertising> houseAds_;
    std::string assetDir_;
    std::vector<PointerInput> pendingPointers_;
    std::vector<KeyInput> pendingKeys_;
    std::vector<TextEdit> pendingEdits_;
    bool quit_ = false;
};

}  // namespace engine

namespace engine {
class GameObject;
// A new object in its parent's scene, or as a root of the active scene.
GameObject& createGameObject(std::string name, GameObject* parent = nullptr);
}  // namespace engine
