#pragma once
// The run's one scene loader: it covers the screen with the loading panel, loads the next scene in
// the background while the panel shows the progress, and removes the panel once the scene runs.
// The first loader survives scene loads; the copies later home screens bring remove themselves.
// It remembers the scene shown at the last request, so that a button can go back to it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {
class AsyncOperation;
}

class SimpleSceneLoad : public engine::Component {
public:
    // The fill method given to the transition image, numbered as the scene data stores it.
    enum class TransitionType {
        TypeHorizontal = 0,
        TypeVerticle = 1,
        TypeRadial90 = 2,
        TypeRadial180 = 3,
        TypeRadial360 = 4
    };
    // The panel's texts are drawn in the game's one typeface, so their weight is all a font picks.
    struct TextFont {
        bool bold = true;
    };

    static inline engine::InstanceSlot<SimpleSceneLoad> instance;
    // The tag of the loader's object, through which callers without a reference find it.
    static constexpr const char* kTag = "SimpleSceneLoad";

    std::string levelToLoad;
    std::string lastScene;
    // A bar with a rounded percentage; otherwise the raw percentage alone.
    bool useLoadingBar = true;
    engine::Ref<engine::Slider> loadingBar;
    engine::Ref<engine::Text> loadingBarText;
    std::string loadingScreenText;
    TextFont textFont;
    engine::Color fontColour = engine::Color::white();
    engine::Ref<engine::Text> loadingHeader;
    engine::Ref<engine::Text> loadPercentageText;
    TransitionType type = TransitionType::TypeHorizontal;
    bool useRandomImage = false;
    std::vector<engine::Sprite> transitionOverlayImages;
    engine::Sprite transitionScreenImage;
    engine::Ref<engine::Image> transitionImage;
    engine::Ref<engine::GameObject> loadingUI;
    engine::Ref<engine::GameObject> textOverlays;
    engine::Ref<engine::GameObject> loadingBarHolder;

    void awake() override;
    void start() override;

    // A scene change with the loading panel. An unknown scene is logged and the player stays.
    void LoadLevel(const std::string& lvlToLoad);
    // The same through the room service's synchronised load, for the move into the online battle:
    // the room's master has every device of the room load it. Outside a room it is logged and
    // the player stays.
    void LoadLevelOnline(const std::string& lvlToLoad);
    void LoadPreviousScene();
    bool isLoading() const { return load_.running(); }

    // The loader of the object tagged for it, if any.
    static SimpleSceneLoad* tagged();
    // Through the tagged loader when there is one, else straight away (a scene opened from the
    // command line has no loader).
    static void loadThroughLoader(const std::string& scene);

private:
    // Logs an unknown scene; the player stays.
    bool knownScene(const std::string& lvlToLoad);
    // Takes its own copy of the name: it may be one of the loader's fields, which this changes.
    void begin(std::string lvlToLoad, std::shared_ptr<engine::AsyncOperation> operation);
    engine::Task Load(std::shared_ptr<engine::AsyncOperation> operation);
    engine::Task TransitionUI();
    void showPanel();
    void showProgress(float progress);
    void LoadCompleted();
    void hidePanel();

    engine::Coroutine load_;
};
