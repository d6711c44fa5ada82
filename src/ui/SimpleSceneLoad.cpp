/*
 * Runs scene changes behind a loading panel. LoadLevel and LoadLevelOnline check the scene name,
 * obtain an asynchronous operation and pass it to begin, which records the scene being left, shows
 * the panel and starts the Load coroutine. Load reports the operation's progress once per frame
 * until it is done, then LoadCompleted sets the transition picture and has the panel hidden. One
 * coroutine handle, load_, tells whether a load is running, and a new request replaces the one it
 * holds.
 */
#include "ui/SimpleSceneLoad.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include "battle/SceneRefs.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/rooms/RoomService.h"

namespace {

// The platform reports 0.9 once the scene is loaded and waits only for its activation.
constexpr float kLoadedProgress = 0.9f;

engine::SceneManager& scenes() { return engine::Engine::current().scenes(); }

engine::FillMethod fillOf(SimpleSceneLoad::TransitionType type) {
    // Indexed by the enum's number, so the order must match TransitionType; at() throws for a
    // number outside 0 to 4.
    static constexpr std::array<engine::FillMethod, 5> kFills{
        engine::FillMethod::Horizontal, engine::FillMethod::Vertical, engine::FillMethod::Radial90,
        engine::FillMethod::Radial180, engine::FillMethod::Radial360};
    return kFills.at(static_cast<std::size_t>(type));
}

// A percentage as it stands, decimals and all.
std::string unrounded(float percent) {
    // Without a precision, to_chars writes the shortest digits that read back as the same float,
    // which fit well within 32 characters; 12.5 becomes 12.5%.
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), percent).ptr;
    return std::string(digits.data(), end) + "%";
}

// Rounded up, but a value a float's error above a whole number still shows that number.
std::string roundedUp(float percent) { return std::to_string(static_cast<int>(std::ceil(percent - 1e-3f))) + "%"; }

}  // namespace

void SimpleSceneLoad::awake() {
    // Only the loader that registers first is kept across scene loads; its coroutine has to
    // outlive the scene it was started in.
    if (engine::registerFirst(instance, *this)) engine::dontDestroyOnLoad(gameObject());
}

void SimpleSceneLoad::start() {
    sceneRefs::setShown(loadingUI, false);
    if (!useLoadingBar) return;
    // Both references are needed: the holder is what Load shows or hides, the bar is what
    // showProgress fills.
    if (!loadingBar || !loadingBarHolder) {
        spdlog::warn("SSL - LOADING BAR/LOADING BAR HOLDER NOT REFERENCED!");
        // The percentage alone still tells the player how far the load is.
        useLoadingBar = false;
        return;
    }
    // showProgress hands the bar a fraction from 0 to 1, so its maximum must be 1.
    loadingBar->maxValue = 1;
    loadingBar->setValue(0);
}

void SimpleSceneLoad::LoadLevel(const std::string& lvlToLoad) {
    // Checked before anything changes, so a refused name leaves lastScene, levelToLoad and a load
    // already running untouched.
    if (!knownScene(lvlToLoad)) return;
    begin(lvlToLoad, scenes().loadSceneAsync(lvlToLoad));
}

void SimpleSceneLoad::LoadLevelOnline(const std::string& lvlToLoad) {
    if (!knownScene(lvlToLoad)) return;
    std::shared_ptr<engine::AsyncOperation> operation = engine::RoomService::current().LoadLevel(lvlToLoad);
    if (!operation) {
        spdlog::error("SimpleSceneLoad - ERROR: not in an online room; '{}' not loaded, staying in '{}'", lvlToLoad,
                      scenes().activeSceneName());
        // An earlier load may still be running and needs the panel; it is hidden only when nothing
        // is loading.
        if (!isLoading()) hidePanel();
        return;
    }
    begin(lvlToLoad, std::move(operation));
}

bool SimpleSceneLoad::knownScene(const std::string& lvlToLoad) {
    if (scenes().hasScene(lvlToLoad)) return true;
    spdlog::error("SimpleSceneLoad - ERROR: scene '{}' does not exist; staying in '{}'", lvlToLoad,
                  scenes().activeSceneName());
    if (!isLoading()) hidePanel();
    return false;
}

void SimpleSceneLoad::begin(std::string lvlToLoad, std::shared_ptr<engine::AsyncOperation> operation) {
    // The scene on screen, not the last one asked for: a scene may have been left by other means.
    lastScene = scenes().activeSceneName();
    levelToLoad = std::move(lvlToLoad);
    showPanel();
    // The later request wins; the earlier one's progress would otherwise never finish.
    if (isLoading()) stopCoroutine(load_);
    // The handle must be kept: isLoading reads it, and the next request stops this load through
    // it.
    load_ = startCoroutine(Load(std::move(operation)));
}

void SimpleSceneLoad::LoadPreviousScene() {
    if (lastScene.empty()) {
        spdlog::error("SimpleSceneLoad - ERROR: Couldn't load last scene. Does it exist?");
        return;
    }
    // begin then stores the scene being left in lastScene, so repeated use goes back and forth
    // between two scenes.
    LoadLevel(lastScene);
}

SimpleSceneLoad* SimpleSceneLoad::tagged() {
    engine::GameObject* object = engine::GameObject::findWithTag(kTag);
    return object ? object->getComponent<SimpleSceneLoad>() : nullptr;
}

void SimpleSceneLoad::loadThroughLoader(const std::string& scene) {
    if (SimpleSceneLoad* loader = tagged())
        loader->LoadLevel(scene);
    else
        scenes().loadScene(scene);
}

void SimpleSceneLoad::showPanel() {
    sceneRefs::setShown(loadingUI, true);
    sceneRefs::setShown(textOverlays, true);
    if (loadingHeader) {
        loadingHeader->bold = textFont.bold;
        loadingHeader->color = fontColour;
        loadingHeader->text = loadingScreenText;
    }
    // The percentage text takes only the weight; the header's colour is not applied to it.
    if (loadPercentageText) loadPercentageText->bold = textFont.bold;
    if (transitionImage) transitionImage->fillMethod = fillOf(type);
}

engine::Task SimpleSceneLoad::Load(std::shared_ptr<engine::AsyncOperation> operation) {
    // In bar mode showProgress writes to loadingBarText instead, so an old figure here would stay
    // on screen unchanged.
    if (useLoadingBar && loadPercentageText) loadPercentageText->text.clear();
    sceneRefs::setShown(loadingBarHolder, useLoadingBar);
    // An operation that is already done skips the loop and goes straight to completion, with no
    // progress shown.
    while (!operation->isDone()) {
        showProgress(operation->progress());
        co_await engine::nextFrame();
    }
    LoadCompleted();
}

void SimpleSceneLoad::showProgress(float progress) {
    // Stretches the platform's 0 to 0.9 over the full range: 0.45 shows as half, and 0.9 or more
    // as 100 percent, even though the scene has yet to be activated.
    const float p = std::clamp(progress / kLoadedProgress, 0.0f, 1.0f);
    if (useLoadingBar) {
        if (loadingBar) loadingBar->setValue(p);
        if (loadingBarText) loadingBarText->text = roundedUp(p * 100);
    } else if (loadPercentageText) {
        loadPercentageText->text = unrounded(p * 100);
    }
}

void SimpleSceneLoad::LoadCompleted() {
    sceneRefs::setShown(textOverlays, false);
    if (transitionImage) {
        // An empty list falls back to the fixed picture, so an index is drawn only when there is
        // something to pick.
        const bool random = useRandomImage && !transitionOverlayImages.empty();
        const int count = static_cast<int>(transitionOverlayImages.size());
        const engine::Sprite& picture =
            random ? transitionOverlayImages[static_cast<std::size_t>(engine::Random::range(0, count))]
                   : transitionScreenImage;
        // An invalid picture leaves the image with the sprite it already had.
        if (picture.valid()) transitionImage->sprite = picture;
    }
    startCoroutine(TransitionUI());
}

engine::Task SimpleSceneLoad::TransitionUI() {
    hidePanel();
    co_await engine::nextFrame();
}

void SimpleSceneLoad::hidePanel() { sceneRefs::setShown(loadingUI, false); }
