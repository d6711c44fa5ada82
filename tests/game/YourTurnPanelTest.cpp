// The your-turn panel: it opens where it covers no cell of the board under fire, whatever the
// window's shape, and its text stands out from its background.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BattleFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using battle_fixture::BattleTest;

// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21).
double luminance(engine::Color c) {
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(engine::Color a, engine::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class YourTurnPanel : public BattleTest, public ::testing::WithParamInterface<engine::Vec2> {
protected:
    void SetUp() override {
        h.backend().setScreenSize(GetParam());
        open();
        manager().gameState = gameStateEnum::Playing;
    }

    // Hands the turn to player one and waits for the panel to open.
    void passTurnToPlayerOne() {
        plateau& m = manager();
        m.playerTurn = playerTurnEnum::playerTwo;
        m.nombreDeCoups = 1;
        m.nombreDeCoupsJoues = 1;
        ASSERT_TRUE(h.runUntil([&] { return m.yourTurn->activeSelf(); }, 4));
    }

    engine::Vec2 cellOnScreen(int row, int column, float dRow = 0, float dColumn = 0) {
        auto at = [&](int r, int c) {
            return cell("K" + std::to_string(r) + "Q" + std::to_string(c)).transform().position();
        };
        const engine::Vec3 origin = at(row, column);
        const engine::Vec3 toColumn = at(1, 2) - at(1, 1), toRow = at(2, 1) - at(1, 1);
        return h.worldToScreen(origin + toColumn * dColumn + toRow * dRow);
    }
};

TEST_P(YourTurnPanel, CoversNoCellOfTheBoardUnderFire) {
    passTurnToPlayerOne();
    h.seconds(1.5);  // the camera has reached the board by now
    const engine::Rect panel = manager().yourTurn->getComponent<engine::RectTransform>()->screenRect();
    // Every cell's centre and the corners and edge middles of its diamond.
    for (int row = 1; row <= 9; ++row)
        for (int column = 1; column <= 9; ++column)
            for (float dr : {-0.5f, 0.0f, 0.5f})
                for (float dc : {-0.5f, 0.0f, 0.5f}) {
                    const engine::Vec2 p = cellOnScreen(row, column, dr, dc);
                    EXPECT_FALSE(panel.contains(p)) << "cell K" << row << "Q" << column << " at " << p.x << "," << p.y;
                }
    // And the whole panel is on screen.
    const engine::Vec2 screen = GetParam();
    EXPECT_GE(panel.x, 0);
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.x + panel.w, screen.x);
    EXPECT_LE(panel.y + panel.h, screen.y);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, YourTurnPanel,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{720, 1280}, engine::Vec2{900, 900},
                                           engine::Vec2{1920, 1080}));

TEST_F(BattleTest, YourTurnTextIsDarkOnThePanelsLightOrange) {
    open();
    const auto& text = h.get("yourTurnText").getComponent<engine::Text>()->color;
    // The darkest colour of the panel's gradient (assets/art/your_turn.svg) behind the text.
    const engine::Color darkestBehindText{0xd9, 0x78, 0x1a, 255};
    EXPECT_GE(contrast(text, darkestBehindText), 4.5);
}

}  // namespace
