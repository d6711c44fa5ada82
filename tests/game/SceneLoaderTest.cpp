// The scene loader: its panel and progress from the menu into a battle and home again, the one
// loader of a run, the remembered scene, requests it refuses, and the small navigation parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "records/PersistentManagerScript.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "ui/HomeManager.h"
#include "ui/QuitOnEscapeOrBack.h"
#include "ui/ReturnMainScene.h"
#include "ui/SimpleLoadButton.h"
#include "ui/SimpleSceneLoad.h"

namespace {

// Each test gets a new fixture, and so its own harness, with the home screen already running and a
// loader in place. The usual course is to request a scene through chooseLevel() or loader(), then
// let followLoadInto() run frames until it is active, collecting the progress texts on the way.
// The home screen is loaded by the harness and not by the loader, so lastScene starts out empty.
class SceneLoader : public ::testing::Test {
protected:
    void SetUp() override {
        h.prefs().setInt("neplg", 1);  // a returning player: no tutorial over the battle
        ASSERT_TRUE(h.loadScene("MainMenu"));
        // A fatal failure in SetUp skips the test body, so loader() can dereference the instance
        // without a check.
        ASSERT_TRUE(SimpleSceneLoad::instance);
    }

    SimpleSceneLoad& loader() { return *SimpleSceneLoad::instance; }
    // What a level button of the computer dialog does.
    void chooseLevel(int level) {
        // The level is handed over before the scene is requested; the battle test below reads it
        // back as IA_Level.
        HomeManager::Instance->GotoP1vsAIScene(level);
        HomeManager::Instance->LoadScene("SoloGame");
    }
    bool panelShown() { return h.get("loadingUI").activeInHierarchy(); }
    std::string text(const std::string& name) { return h.get(name).getComponent<engine::Text>()->text; }

    // Frames until `scene` runs, with what the panel showed on each frame of the load.
    std::vector<std::string> followLoadInto(const std::string& scene, const std::string& textName) {
        std::vector<std::string> shown;
        // The limit of 30 frames stops a load that never ends from hanging the test, and the check
        // after the loop then reports it. The text is taken before each frame runs, so the first
        // entry is what the request itself put on the panel. If the scene is already active the
        // result is empty.
        for (int i = 0; i < 30 && h.activeScene() != scene; ++i) {
            EXPECT_TRUE(panelShown()) << "frame " << i;
            shown.push_back(text(textName));
            h.frame();
        }
        EXPECT_EQ(h.activeScene(), scene);
        return shown;
    }

    test::Harness h;
};

TEST_F(SceneLoader, FromTheMenuIntoTheBattleAndHomeAgainWithThePanelAndItsProgress) {
    // The address is kept to show later that the same loader survives the trip into the battle and
    // back.
    SimpleSceneLoad* first = SimpleSceneLoad::instance.get();
    chooseLevel(1);
    EXPECT_EQ(text("loadingHeader"), "Loading…");
    const std::vector<std::string> progress = followLoadInto("SoloGame", "loadingBarText");
    // The steps are thirds, rounded up: 33.33 shows as 34% and 66.67 as 67%. Rounding to the
    // nearest would give 33%.
    EXPECT_EQ(progress, (std::vector<std::string>{"0%", "34%", "67%", "100%"}));
    EXPECT_FALSE(panelShown()) << "the first frame of the battle is drawn without the panel";
    EXPECT_EQ(PersistentManagerScript::get().IA_Level, 1);
    EXPECT_EQ(loader().lastScene, "MainMenu");
    EXPECT_EQ(loader().levelToLoad, "SoloGame");

    h.tap("boutonRetour");  // no match under way yet: straight home, through the loader
    EXPECT_TRUE(panelShown());
    followLoadInto("MainMenu", "loadingBarText");
    h.frame();
    EXPECT_FALSE(panelShown());
    // The second home screen brought a loader of its own, which removed itself.
    EXPECT_EQ(SimpleSceneLoad::instance.get(), first);
    EXPECT_EQ(engine::GameObject::findGameObjectsWithTag(SimpleSceneLoad::kTag).size(), 1u);
    EXPECT_EQ(loader().lastScene, "SoloGame");

    // Going back is itself a load, so it swaps the two scenes: lastScene was SoloGame, and once
    // the battle runs it is MainMenu.
    loader().LoadPreviousScene();
    followLoadInto("SoloGame", "loadingBarText");
    EXPECT_EQ(loader().lastScene, "MainMenu");
}

TEST_F(SceneLoader, WithoutABarTheRawPercentageShows) {
    // Set before the request, because the bar's holder is expected to be hidden as soon as
    // LoadLevel returns, before any frame has run.
    loader().useLoadingBar = false;
    loader().LoadLevel("SoloGame");
    EXPECT_FALSE(h.get("loadingBarHolder").activeSelf());
    const std::vector<std::string> progress = followLoadInto("SoloGame", "loadPercentageText");
    // Fatal, since the lines below index up to progress[3].
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress[1].rfind("33.33", 0), 0u) << progress[1];
    EXPECT_GT(progress[1].size(), std::string("33.33%").size()) << "unrounded, with all its decimals";
    EXPECT_EQ(progress[1].back(), '%');
    EXPECT_EQ(progress[3], "100%");
}

TEST_F(SceneLoader, AnUnknownSceneIsLoggedAndThePlayerStays) {
    test::LogCapture log;
    loader().LoadLevel("NoSuchScene");
    // The wait gives a load that was wrongly started time to show itself; checking at once would
    // prove little.
    h.seconds(0.2);
    EXPECT_EQ(h.activeScene(), "MainMenu");
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(loader().isLoading());
    EXPECT_EQ(log.count("scene 'NoSuchScene' does not exist; staying in 'MainMenu'"), 1);
    EXPECT_TRUE(loader().lastScene.empty()) << "back must not lead to a scene that does not exist";
    chooseLevel(0);  // the menu still answers
    followLoadInto("SoloGame", "loadingBarText");
}

TEST_F(SceneLoader, TheLaterOfTwoRequestsWinsAndThePanelGoes) {
    loader().LoadLevel("SoloGame");
    // One frame puts the first load under way, so the second request has to replace a running load
    // and not just a waiting one.
    h.frame();
    loader().LoadLevel("Cartes");
    followLoadInto("Cartes", "loadingBarText");
    // Extra time after the switch, so that a leftover of the first load would have the chance to
    // bring SoloGame up.
    h.seconds(0.5);
    EXPECT_EQ(h.activeScene(), "Cartes");
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(loader().isLoading());
    // The abandoned SoloGame never ran, so it does not become the scene to go back to.
    EXPECT_EQ(loader().lastScene, "MainMenu");
}

TEST_F(SceneLoader, ThePanelTakesTheTapsMeantForTheMenu) {
    chooseLevel(0);
    // The button lies under the panel now. The tap must neither reach it nor disturb the load
    // already running.
    h.tap("BoutonShop");
    followLoadInto("SoloGame", "loadingBarText");
    h.seconds(0.2);
    EXPECT_EQ(h.activeScene(), "SoloGame");
}

TEST_F(SceneLoader, RefusedRequestsSayWhyAndLoadNothing) {
    test::LogCapture log;
    // Nothing has been loaded through the loader yet, so there is no previous scene to return to.
    loader().LoadPreviousScene();
    h.seconds(0.2);
    EXPECT_EQ(h.activeScene(), "MainMenu");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(log.count("Couldn't load last scene. Does it exist?"), 1);
}

// Half a pixel of slack absorbs rounding in the layout. Against an outer width of 480, a right
// edge at 480.4 passes and one at 481 does not.
bool within(const engine::Rect& r, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.x + r.w <= outer.x + outer.w + kSlack &&
           r.y + r.h <= outer.y + outer.h + kSlack;
}

TEST_F(SceneLoader, ThePanelFitsEveryWindowAndTheBackdropCoversIt) {
    // Besides common screens the list holds a square and two extremes, 480x2160 and 3840x480,
    // where a panel sized from one side alone would overflow the other.
    const engine::Vec2 shapes[] = {{480, 480}, {720, 1280}, {1920, 1080}, {3840, 2160}, {480, 2160}, {3840, 480}};
    for (const engine::Vec2 shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
        h.backend().setScreenSize(shape);
        // A frame lets the layout take up the new window size before the panel is measured.
        h.frame();
        loader().LoadLevel("SoloGame");
        auto rect = [&](const std::string& name) {
            return h.get(name).getComponent<engine::RectTransform>()->screenRect();
        };
        const engine::Rect panel = rect("loadingPanel");
        EXPECT_TRUE(within(panel, {0, 0, shape.x, shape.y}));
        // The arguments are swapped on purpose: the window must lie within the image, which means
        // the image covers it.
        EXPECT_TRUE(within({0, 0, shape.x, shape.y}, rect("transitionImage")));
        for (const char* inner : {"loadingHeader", "loadingBar", "loadingBarText", "loadPercentageText"})
            EXPECT_TRUE(within(rect(inner), panel)) << inner;
        // Fitting inside is easy for a tiny panel, so this sets a lower limit. At 720x1280 the
        // panel must be at least 216 wide or 768 high.
        EXPECT_TRUE(panel.w >= shape.x * 0.3f || panel.h >= shape.y * 0.6f) << "shrunk further than the window asks";
        followLoadInto("SoloGame", "loadingBarText");
        // Back to the home screen, so each window shape starts from the same scene.
        loader().LoadLevel("MainMenu");
        followLoadInto("MainMenu", "loadingBarText");
    }
}

TEST(SceneLoaderParts, AButtonWithNoLoaderSaysSoAndDoesNothing) {
    // A plain harness instead of the fixture, whose home screen would bring a loader along.
    test::Harness h;
    h.registerScene("NoLoader",
                    [](engine::Scene&) { engine::createGameObject("button").addComponent<SimpleLoadButton>(); });
    // The capture must exist before the scene loads, because the button complains while the scene
    // starts and not when it is pressed.
    test::LogCapture log;
    ASSERT_TRUE(h.loadScene("NoLoader"));
    EXPECT_EQ(log.count("SimpleLoadButton was unable to find loadScript!"), 1);
    h.component<SimpleLoadButton>("button")->LoadScene("MainMenu");
    h.component<SimpleLoadButton>("button")->LoadPreviousScene();
    h.seconds(0.2);
    EXPECT_EQ(h.activeScene(), "NoLoader");
}

TEST(SceneLoaderParts, ALoaderWithoutItsBarWarnsAndShowsThePercentage) {
    test::Harness h;
    h.registerScene("BareLoader", [](engine::Scene&) {
        auto& object = engine::createGameObject("loader");
        // The test of the full trip counts loaders by this same tag.
        object.setTag(SimpleSceneLoad::kTag);
        object.addComponent<SimpleSceneLoad>();
        engine::createGameObject("percent").addComponent<engine::Text>();
    });
    test::LogCapture log;
    ASSERT_TRUE(h.loadScene("BareLoader"));
    EXPECT_EQ(log.count("SSL - LOADING BAR/LOADING BAR HOLDER NOT REFERENCED!"), 1);
    SimpleSceneLoad& loader = *SimpleSceneLoad::instance;
    // The text is connected after the scene has loaded, so the warning above is given with nothing
    // referenced yet. LoadLevel comes last, when the loader has somewhere to write its percentage.
    loader.loadPercentageText = h.component<engine::Text>("percent");
    loader.LoadLevel("MainMenu");
    h.frame();
    EXPECT_EQ(h.get("percent").getComponent<engine::Text>()->text.back(), '%');
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "MainMenu"; }, 1));
}

TEST(SceneLoaderParts, TheBackKeyQuitsWhereNothingIsBehind) {
    test::Harness h;
    h.registerScene("Leaf",
                    [](engine::Scene&) { engine::createGameObject("quit").addComponent<QuitOnEscapeOrBack>(); });
    ASSERT_TRUE(h.loadScene("Leaf"));
    // Time alone must not quit the game; the request has to come from the key.
    h.seconds(0.2);
    EXPECT_FALSE(h.engine().quitRequested());
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
