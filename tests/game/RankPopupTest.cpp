// The rank-change popup in the battle scene: its timeline, an early close that leaves nothing
// to come, the lower rank on the left and the new rank slid into the middle either way, its
// sparks, and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BattleFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/RankChange.h"
#include "ui/dialogs/DialogQuitGame.h"

namespace {

// Runs the popup inside the battle scene opened by the base fixture, and finds its parts by object
// name, so layout, sound and input take part as well.
class RankPopup : public battle_fixture::BattleTest {
protected:
    void SetUp() override { open(); }

    // Opens the popup and remembers when, for `at`.
    void change(bool up, int oldCoef, int newCoef) {
        // Taken before the popup opens, so `at` counts from a fixed moment: at(0.8) after at(0.7)
        // runs 0.1 s more. Times must therefore be given in rising order within one opening.
        opened = h.time();
        if (up)
            RankChange::Instance->upRank(oldCoef, newCoef);
        else
            RankChange::Instance->downRank(oldCoef, newCoef);
    }
    // Runs until `s` seconds after the popup opened.
    void at(double s) { h.seconds(opened + s - h.time()); }

    // Looks at the whole chain of parents, so an effect that is on inside a closed popup counts as
    // not shown.
    bool shown(const std::string& name) { return h.get(name).activeInHierarchy(); }
    // It is the DialogBox child that is switched on and off; RankChange itself is the object it is
    // looked up from.
    bool popupShown() { return h.get("RankChange").findChild("DialogBox")->activeSelf(); }
    bool anyEffectShown() {
        for (const char* name : {"rkImgSlider", "upArrowImg", "downArrowImg", "particuleUp", "particuleDown"})
            if (shown(name)) return true;
        return false;
    }
    std::string sprite(const std::string& name) { return h.component<engine::Image>(name)->sprite.name; }
    float screenX(const std::string& name) { return h.screenPointOf(h.get(name)).x; }
    // The insignia standing in the middle of the stage, on the glow.
    std::string inTheMiddle() {
        // Compares positions on screen, because the insignia move with the slider and their own
        // positions would not tell. Less than one unit from the glow counts as the middle; in
        // mid-slide neither fits and the result is empty.
        const float middle = screenX("glow");
        for (const char* name : {"oldRank", "newRank"})
            if (std::fabs(screenX(name) - middle) < 1) return sprite(name);
        return "";
    }
    // The count runs on for as long as the backend lives, so a test that opens the popup more than
    // once has to compare with an earlier count.
    int stingers(const std::string& clip) { return h.backend().silentAudio().playsOf(clip); }
    // Follows the first spark, whose object has the name of its particles with "0" added; its
    // height stands for the direction of the others.
    float sparkY(const std::string& particles) {
        return h.component<engine::RectTransform>(particles + "0")->anchoredPosition.y;
    }

    double opened = 0;
};

TEST_F(RankPopup, FollowsItsTimelineAndClosesItself) {
    change(true, 1, 2);
    EXPECT_TRUE(popupShown());
    EXPECT_FALSE(anyEffectShown());
    at(0.7);
    EXPECT_FALSE(shown("rkImgSlider"));
    at(0.8);
    EXPECT_TRUE(shown("rkImgSlider"));
    EXPECT_FALSE(shown("upArrowImg"));
    // The sound belongs to the arrow, not to the opening: none at 0.8 s, exactly one at 1.3 s.
    EXPECT_EQ(stingers("rankUpgrade"), 0);
    at(1.3);
    EXPECT_TRUE(shown("upArrowImg"));
    EXPECT_TRUE(shown("particuleUp"));
    EXPECT_EQ(stingers("rankUpgrade"), 1);
    at(6.2);
    EXPECT_TRUE(popupShown());
    at(6.3);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(anyEffectShown());
}

TEST_F(RankPopup, ClosedAtOneSecondNothingFollows) {
    change(true, 0, 1);
    at(1.0);
    // Closed after the slider has come but before the arrow and its sound. Running on to 7 s
    // passes the normal closing time too, so any step left over would be seen or counted.
    h.tap("closeRank");
    EXPECT_FALSE(popupShown());
    at(7);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(anyEffectShown());
    EXPECT_EQ(stingers("rankUpgrade"), 0);
}

TEST_F(RankPopup, TheLowerRankStaysLeftAndTheNewOneSlidesIntoTheMiddle) {
    // One change of rank with the parts that must appear and those that must not. The wrong arrow
    // or particles showing along with the right ones is a failure too.
    struct Case {
        bool up;
        int oldCoef, newCoef;
        const char *arrow, *otherArrow, *particles, *otherParticles, *stinger;
        float sparkDirection;  // up +1, down -1
    };
    // Both directions are tried in the middle of the ranks and again elsewhere, down to rank 0, so
    // the placing cannot rest on one lucky pair.
    const Case cases[] = {
        {true, 1, 2, "upArrowImg", "downArrowImg", "particuleUp", "particuleDown", "rankUpgrade", 1},
        {false, 3, 2, "downArrowImg", "upArrowImg", "particuleDown", "particuleUp", "rankDowngrade", -1},
        {true, 4, 5, "upArrowImg", "downArrowImg", "particuleUp", "particuleDown", "rankUpgrade", 1},
        {false, 1, 0, "downArrowImg", "upArrowImg", "particuleDown", "particuleUp", "rankDowngrade", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldCoef) + " to " + std::to_string(c.newCoef));
        // Left and right depend on which rank is lower, the middle on which is older. For 3 to 2,
        // rank_large_2 stands on the left, while the middle shows rank_large_3 first and
        // rank_large_2 at the end.
        const std::string lower = "rank_large_" + std::to_string(std::min(c.oldCoef, c.newCoef));
        const std::string higher = "rank_large_" + std::to_string(std::max(c.oldCoef, c.newCoef));
        const std::string before = "rank_large_" + std::to_string(c.oldCoef);
        const std::string after = "rank_large_" + std::to_string(c.newCoef);
        // The popup is opened four times in one scene, so by the third case rankUpgrade has
        // already played once; only the increase by one is checked.
        const int stingersBefore = stingers(c.stinger);
        change(c.up, c.oldCoef, c.newCoef);
        EXPECT_EQ(sprite("oldRank"), lower);
        EXPECT_EQ(sprite("newRank"), higher);
        at(0.8);
        // At 0.8 s the slider has only just appeared, so the rank being left must still be in the
        // middle; at 2.5 s the slide is over and the new one has taken its place.
        EXPECT_EQ(inTheMiddle(), before);
        EXPECT_LT(screenX("oldRank"), screenX("newRank"));
        at(1.3);
        EXPECT_TRUE(shown(c.arrow));
        EXPECT_TRUE(shown(c.particles));
        EXPECT_FALSE(shown(c.otherArrow));
        EXPECT_FALSE(shown(c.otherParticles));
        const float sparkStart = sparkY(c.particles);
        at(1.7);
        // Multiplying by the direction lets one check serve both ways: a fall of 20 with direction
        // -1 gives +20, which passes, while sparks going the wrong way give a negative number.
        EXPECT_GT((sparkY(c.particles) - sparkStart) * c.sparkDirection, 0) << "the sparks go the arrow's way";
        at(2.5);
        EXPECT_EQ(inTheMiddle(), after);
        EXPECT_LT(screenX("oldRank"), screenX("newRank"));
        EXPECT_EQ(stingers(c.stinger), stingersBefore + 1);
        // Closed by hand so that the next case starts from a closed popup, without waiting for the
        // automatic close.
        h.tap("closeRank");
        EXPECT_FALSE(popupShown());
    }
}

TEST_F(RankPopup, TheBackKeyClosesItAndLeavesTheBattleAlone) {
    change(false, 2, 1);
    // At 2 s the effects are on and the automatic close is still over four seconds away, so a
    // popup gone after the key was closed by the key.
    at(2);
    h.pressKey(engine::Key::Back);
    h.frame();
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(anyEffectShown());
    // The battle also answers the back key, with its quit dialog. One press must not do both.
    EXPECT_FALSE(DialogQuitGame::Instance->isVisible()) << "the key closed the popup only";
}

}  // namespace
