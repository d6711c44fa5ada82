#pragma once
// The headless test harness: a whole engine with no window, a seeded Random, a simulated clock
// and a temporary preferences store. Scenario tests play through it as a player would: they
// load a scene, let time pass, and tap, press, drag and release on objects.
//
//   Harness h;                       // seed 1, 1920x1080 screen, 1/60 s frames
//   h.chooseMode({.computerLevel = 2});  // as the home screen does before a battle
//   h.loadScene("SoloGame");
//   h.tap("boutonStart");            // press and release on an object, by name
//   h.seconds(3);                    // let 3 s of game time pass
//   EXPECT_EQ(h.prefInt("kwHQbEG"), 0);
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/ManualWallClock.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/prefs/PreferencesStore.h"

namespace test {

struct HarnessOptions {
    std::uint32_t seed = 1;
    engine::Vec2 screen{1920, 1080};
    double frameTime = 1.0 / 60.0;
    bool registerGameScenes = true;  // the game's own scenes, by name
    std::string language = "en";
    std::filesystem::path assetDir;  // empty: the game's own assets
    // Keep the store's folder after the harness ends (to reopen it in a second harness).
    std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed at the end
    // A store with no sign-in choice yet records one of a player who signed out of the game
    // services, so that the first start's sign-in sheet stays out of the way of a test about
    // something else; the cloud tests turn it off to play the first start.
    bool signedOutOfServices = true;
};

// A harness with none of the game's scenes: the test registers and builds its own.
inline HarnessOptions withoutGameScenes() {
    HarnessOptions o;
    o.registerGameScenes = false;
    return o;
}

// The mode the home screen writes into the cross-scene record before it loads a battle.
struct ModeChoice {
    int computerLevel = 0;  // 0 easy, 1 normal, 2 hard
    bool cards = false;
    bool host = false;  // this device hosts the local-network game
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Engine& engine() { return *engine_; }
    // Makes this harness's engine current for a scope; each operation of the harness does it
    // itself, so a test needs it only to read one of two harnesses directly.
    engine::Runtime::Scope enter() { return engine_->enter(); }
    engine::HeadlessBackend& backend() { return *backend_; }
    engine::PreferencesStore& prefs() { return engine_->prefs(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The device's calendar clock: it moves with the frames and jumps when a test sets it.
    engine::ManualWallClock& wallClock() { return wallClock_; }

    // Scenes.
    void registerScene(const std::string& name, engine::SceneManager::Builder builder);
    // Builds the scene now and runs one frame, so that start hooks have run. False if unknown.
    bool loadScene(const std::string& name);
    std::string activeScene() { return engine_->scenes().activeSceneName(); }
    // Fills PersistentManagerScript as the home screen would; call before loading the battle.
    void chooseMode(const ModeChoice& mode);

    // Time.
    void frame() { frames(1); }
    void frames(int count);
    // Runs frames until at least `s` seconds of game time have passed.
    void seconds(double s);
    // Runs frames until pred() holds or maxSeconds pass; returns whether it held.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds);
    double time() const;  // game time of this harness's engine

    // Finding things. Names search active objects first, then inactive ones.
    engine::GameObject* find(const std::string& name);
    engine::GameObject& get(const std::string& name);  // fails the test when missing
    template <class T>
    T* component(const std::string& objectName) {
        engine::GameObject* o = find(objectName);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Screen point of an object: a UI rectangle's centre, else its world position on screen.
    engine::Vec2 screenPointOf(const engine::GameObject& object);
    engine::Vec2 worldToScreen(engine::Vec3 world);

    // Pointer, as a player's finger (id 0 unless said). Each call runs the frames it needs.
    void tap(const std::string& objectName);
    void tapAt(engine::Vec3 world);
    void tapScreen(engine::Vec2 screen);
    void press(const std::string& objectName, int finger = 0);
    void pressAt(engine::Vec3 world, int finger = 0);
    void pressScreen(engine::Vec2 screen, int finger = 0);
    // Finger 0 moving with no press down is the mouse hovering.
    void moveTo(engine::Vec3 world, int finger = 0);
    void moveScreen(engine::Vec2 screen, int finger = 0);
    // Lifts the finger where it last was, or at a point of its own.
    void release(int finger = 0);
    void releaseAt(engine::Vec3 world, int finger = 0);
    void releaseScreen(engine::Vec2 screen, int finger = 0);
    // Presses `holdSeconds` on the object, then releases without moving.
    void longPress(const std::string& objectName, double holdSeconds);
    // Press on the object, hold, move in steps to the world point over `seconds`, rest 0.1 s,
    // release.
    void drag(const std::string& objectName, engine::Vec3 toWorld, double holdSeconds = 0.0, double seconds = 0.3);
    void pressKey(engine::Key key);

    // Preferences.
    int prefInt(const std::string& key, int def = 0) { return prefs().getInt(key, def); }
    std::string prefString(const std::string& key, const std::string& def = "") { return prefs().getString(key, def); }
    bool hasPref(const std::string& key) { return prefs().hasKey(key); }
    // A player who has played before, so that the home's first-run steps (the free coins, the
    // advertising consent and the nickname dialog over everything) stay out of the way of a test
    // about something else.
    void returningPlayer() {
        prefs().setInt("nepl", 400);
        prefs().setInt("adsConsent", 0);
    }

private:
    void pointer(engine::PointerPhase phase, engine::Vec2 screen, int finger);

    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    engine::HeadlessBackend* backend_ = nullptr;
    engine::ManualWallClock wallClock_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Vec2 lastPointer_[10]{};
};

}  // namespace test
