// What the battle screen explains: whose column of unit icons is whose, the radars and the
// rank badges (tooltips on hover and on a long press), and the quit dialog's figure.
#include <gtest/gtest.h>

#include <string>

#include "BattleFixture.h"
#include "platform/locale/Localization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using battle_fixture::BattleTest;

// The tests start on a freshly opened battle scene and read the expected texts from the locale by
// key, so they do not depend on the wording. Positions are compared in screen points, where y
// grows downward.
class Explanations : public BattleTest {
protected:
    void SetUp() override { open(); }
    std::string phrase(const std::string& name) { return h.engine().locale().get(name); }
    // Both conditions are needed: a hidden bubble may still hold the text of its last use, and a
    // visible one may be explaining another object.
    bool tooltipShows(const std::string& text) {
        engine::GameObject& bubble = h.get("tooltip");
        return bubble.activeSelf() && h.get("tooltipText").getComponent<engine::Text>()->text == text;
    }
    engine::Vec2 centreOf(const std::string& name) { return h.screenPointOf(h.get(name)); }
};

TEST_F(Explanations, EachColumnIsHeadedWithWhoseUnitsItShows) {
    EXPECT_EQ(h.get("columnLabelJ1").getComponent<engine::Text>()->text, phrase("columnYou"));
    EXPECT_EQ(h.get("columnLabel").getComponent<engine::Text>()->text, phrase("columnEnemy"));
    EXPECT_NEAR(centreOf("columnLabelJ1").x, centreOf("uneCaseJ1").x, 1);
    EXPECT_LT(centreOf("columnLabelJ1").y, centreOf("radarJ1").y);  // above the column
    EXPECT_NEAR(centreOf("columnLabel").x, centreOf("uneCase").x, 1);
}

TEST_F(Explanations, RestingTheMouseOnAnIconShowsWhatItIsUntilTheMouseLeaves) {
    const struct {
        const char* object;
        const char* phrase;
    } cases[] = {{"uneCaseJ1", "yourUnitsTip"}, {"cinqCases", "enemyUnitsTip"}, {"radar", "radarYourTurn"},
                 {"radarJ1", "radarEnemyTurn"}, {"player1Img", "yourRank"},     {"player2Img", "enemyRank"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        h.get(c.object).setActive(true);  // radars and badges show by turn
        h.moveScreen(centreOf(c.object));
        // The two waits bracket the hover delay: nothing at 0.2 s, the tooltip at 0.7 s. A delay
        // outside that range fails one of the checks.
        h.seconds(0.2);
        EXPECT_FALSE(tooltipShows(phrase(c.phrase)));  // a passing mouse shows nothing
        h.seconds(0.5);
        EXPECT_TRUE(tooltipShows(phrase(c.phrase)));
        const engine::Rect bubble = h.get("tooltip").getComponent<engine::RectTransform>()->screenRect();
        const engine::Vec2 screen = h.backend().screenSize();
        EXPECT_TRUE(bubble.x >= 0 && bubble.y >= 0 && bubble.x + bubble.w <= screen.x &&
                    bubble.y + bubble.h <= screen.y);
        EXPECT_FALSE(bubble.contains(centreOf(c.object)));  // beside the icon, not over it
        // The mouse goes to the middle of the screen, away from the icon, and two seconds leave
        // time for the bubble to hide before the next case starts.
        h.moveScreen({screen.x * 0.5f, screen.y * 0.5f});
        h.seconds(2);
        EXPECT_FALSE(h.get("tooltip").activeSelf());
    }
}

TEST_F(Explanations, ALongPressShowsTheTooltipWhichStaysAMomentAfterTheLift) {
    // A finger other than 0 makes this a touch rather than the mouse. Held for 0.7 s it brings up
    // the bubble, which is still there 0.5 s after the lift and gone 2 s after it.
    const int finger = 3;
    h.pressScreen(centreOf("troisCases1J1"), finger);
    h.seconds(0.7);
    EXPECT_TRUE(tooltipShows(phrase("yourUnitsTip")));
    h.release(finger);
    h.seconds(0.5);
    EXPECT_TRUE(tooltipShows(phrase("yourUnitsTip")));
    h.seconds(1.5);
    EXPECT_FALSE(h.get("tooltip").activeSelf());
}

TEST_F(Explanations, TheQuitDialogSaysWhatItsFigureCounts) {
    // The key is set before the tap so that the dialog opens as it does during a match, with a
    // cost to show.
    h.prefs().setInt("kwHQbEG", 1);  // a match under way
    h.tap("boutonRetour");
    h.seconds(0.6);
    ASSERT_TRUE(h.get("DialogQuitGame").findChild("DialogBox")->activeSelf());
    EXPECT_EQ(h.get("xpLoseLabel").getComponent<engine::Text>()->text, phrase("quitCostLabel"));
    const std::string figure = h.get("xpLoseAmount").getComponent<engine::Text>()->text;
    EXPECT_FALSE(figure.empty());
    // The figure must be digits alone: a sign, a space or a unit would be found here. An empty
    // text would pass this check, hence the separate one above.
    EXPECT_EQ(figure.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_GT(centreOf("xpLoseAmount").y, centreOf("xpLoseLabel").y);  // the caption above its figure
}

}  // namespace
