// The first battle's tutorial: panels in order, the seen marker, and the help button.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "support/Harness.h"
#include "ui/tutorial.h"

using engine::GameObject;

namespace {

void buildTutorialScene(engine::Scene& scene) {
    GameObject& object = scene.createObject("Tutorial");
    auto& t = object.addComponent<tutorial>();
    t.btHelpTuto = &scene.createObject("btHelpTuto");
    t.tutoDialogs = &scene.createObject("tutoDialogs");
    // Pointers to the five fields let one loop create the panels and assign them. The object names
    // "tuto1" to "tuto5" are what shownPanels() looks up.
    engine::Ref<GameObject>* panels[] = {&t.tuto1, &t.tuto2, &t.tuto3, &t.tuto4, &t.tuto5};
    for (int i = 0; i < 5; ++i) {
        GameObject& panel = scene.createObject("tuto" + std::to_string(i + 1), t.tutoDialogs.get());
        // Hidden here, so a first panel found shown was opened by the tutorial itself.
        panel.setActive(false);
        *panels[i] = &panel;
    }
}

struct TutorialTest : ::testing::Test {
    test::Harness h{[] {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }()};
    TutorialTest() { h.registerScene("Battle", buildTutorialScene); }

    // Which of the five panels are shown, as "10000" for the first alone.
    std::string shownPanels() {
        // activeSelf reads each panel's own flag, so hiding the parent tutoDialogs alone would not
        // give "00000".
        std::string shown;
        for (int i = 1; i <= 5; ++i) shown += h.get("tuto" + std::to_string(i)).activeSelf() ? '1' : '0';
        return shown;
    }
};

TEST_F(TutorialTest, FirstBattleWalksThePanelsAndLaterBattlesShowNone) {
    h.loadScene("Battle");
    EXPECT_EQ(shownPanels(), "10000");
    EXPECT_FALSE(h.hasPref(tutorial::_NEWPLG));

    // t belongs to the first scene and is not used after the second loadScene, which builds a new
    // tutorial. The marker closeTuto() wrote stays in the prefs and keeps that one quiet.
    tutorial& t = *tutorial::Instance;
    t.showTuto2();
    EXPECT_EQ(shownPanels(), "01000");
    t.showTuto3();
    t.showTuto4();
    t.showTuto5();
    EXPECT_EQ(shownPanels(), "00001");
    t.closeTuto();
    EXPECT_EQ(shownPanels(), "00000");
    ASSERT_TRUE(h.hasPref(tutorial::_NEWPLG));

    h.loadScene("Battle");
    EXPECT_EQ(shownPanels(), "00000");
}

TEST_F(TutorialTest, ClosingFromAnyPanelEndsIt) {
    h.loadScene("Battle");
    tutorial::Instance->showTuto2();
    tutorial::Instance->closeTuto();
    EXPECT_EQ(shownPanels(), "00000");
    EXPECT_TRUE(h.hasPref(tutorial::_NEWPLG));
}

// 1336 values are possible, so with even draws 20000 calls miss a given end about 3 times in ten
// million. closeTuto() draws again on each call, even with the marker already set.
TEST_F(TutorialTest, SeenMarkerIsDrawnFrom15To1350Inclusive) {
    h.loadScene("Battle");
    int low = 1 << 30, high = -1;
    for (int i = 0; i < 20000; ++i) {
        tutorial::Instance->closeTuto();
        const int value = h.prefInt(tutorial::_NEWPLG);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_EQ(low, 15);
    EXPECT_EQ(high, 1350);
}

TEST_F(TutorialTest, HideTutoHidesOnlyTheHelpButton) {
    h.loadScene("Battle");
    tutorial::Instance->hideTuto();
    EXPECT_FALSE(h.get("btHelpTuto").activeSelf());
    EXPECT_EQ(shownPanels(), "10000");
}

TEST_F(TutorialTest, NewerTutorialReplacesTheOlder) {
    h.loadScene("Battle");
    // A Ref tests false once its object is destroyed, which a raw pointer could not show. No frame
    // is run in between, so the older object must go as soon as the newer component is added.
    engine::Ref<GameObject> old = &tutorial::Instance->gameObject();
    auto& newer = engine::createGameObject("Tutorial2").addComponent<tutorial>();
    EXPECT_FALSE(old);
    EXPECT_EQ(tutorial::Instance.get(), &newer);
}

}  // namespace
