// The battle scene in windows of every shape: the board, player one's units and the controls
// all inside the window and clear of each other, in placement and in battle, and again after
// the window is resized mid-placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/BattleFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace {

using battle_fixture::BattleTest;

const char* const kUnits[] = {"TANK_1d", "RL_1d", "VTB_1d", "TRUCK_1d", "CANNON_1d", "VBL_1d"};
const char* const kControls[] = {"boutonSave", "boutonRecup", "boutonStart", "boutonRetour", "btHelpTuto", "player1Img",
                                 "player2Img", "gameStateBg", "radarJ1",     "cinqCasesJ1",  "radar",      "cinqCases"};
constexpr float kBoardHalfX = 9.05f, kBoardHalfY = 4.53f;  // the diamond of a board, in world units

struct Box {
    std::string name;
    engine::Rect r;  // screen pixels
};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kTouch = 0.5f;
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h && b.y + kTouch < a.y + a.h;
}

bool inside(const engine::Rect& r, engine::Vec2 screen) {
    constexpr float kSlack = 0.5f;
    return r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= screen.x + kSlack && r.y + r.h <= screen.y + kSlack;
}

class Layout : public BattleTest {
protected:
    // A first battle: the tutorial's first panel is up over the placement.
    void openFirstBattle(engine::Vec2 shape) {
        h.backend().setScreenSize(shape);
        h.chooseMode({.computerLevel = 2});
        h.registerScene("LayoutFixture", [](engine::Scene&) {
            buildSoloGameScene(SoloGameDefinition::load(), {.computerOpponent = true, .tutorial = true});
        });
        ASSERT_TRUE(h.loadScene("LayoutFixture"));
        h.seconds(0.5);
    }
    engine::Vec2 screen() { return h.backend().screenSize(); }
    void resize(engine::Vec2 s) {
        h.backend().setScreenSize(s);
        h.frames(2);
    }
    engine::Camera& camera() { return *h.component<engine::Camera>("Main Camera"); }

    Box unitBox(const std::string& name) {
        const engine::Rect w = h.component<engine::SpriteRenderer>(name)->worldBounds();
        const engine::Vec2 a = camera().worldToScreenPoint({w.x, w.y + w.h, 0});
        const engine::Vec2 b = camera().worldToScreenPoint({w.x + w.w, w.y, 0});
        return {name, {a.x, a.y, b.x - a.x, b.y - a.y}};
    }
    std::vector<Box> controls() {
        std::vector<Box> boxes;
        for (const char* name : kControls) {
            engine::GameObject* o = h.find(name);
            if (o && o->activeInHierarchy())
                boxes.push_back({name, o->getComponent<engine::RectTransform>()->screenRect()});
        }
        return boxes;
    }
    // The screen diamond of the board the camera looks at.
    bool onBoard(const engine::Rect& r) {
        const engine::Vec3 c = camera().transform().position();
        const float upp = camera().unitsPerPixel();
        const engine::Vec2 centre = camera().worldToScreenPoint({c.x, c.y, 0});
        const float hx = kBoardHalfX / upp, hy = kBoardHalfY / upp;
        // The rectangle's point nearest the centre in the diamond's own measure.
        const float px = std::clamp(centre.x, r.x, r.x + r.w), py = std::clamp(centre.y, r.y, r.y + r.h);
        return std::fabs(px - centre.x) / hx + std::fabs(py - centre.y) / hy < 0.98f;
    }
    engine::Rect boardRect() {
        const engine::Vec3 c = camera().transform().position();
        const engine::Vec2 a = camera().worldToScreenPoint({c.x - kBoardHalfX, c.y + kBoardHalfY, 0});
        const engine::Vec2 b = camera().worldToScreenPoint({c.x + kBoardHalfX, c.y - kBoardHalfY, 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    void expectClear(const std::vector<Box>& boxes, bool unitsOffBoard) {
        const engine::Vec2 s = screen();
        EXPECT_TRUE(inside(boardRect(), s)) << "the board";
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(inside(boxes[i].r, s)) << boxes[i].name;
            const bool isUnit = boxes[i].name.ends_with("_1d");
            if (!isUnit || unitsOffBoard) {
                EXPECT_FALSE(onBoard(boxes[i].r)) << boxes[i].name << " covers the board";
            }
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i].r, boxes[j].r)) << boxes[i].name << " and " << boxes[j].name;
        }
    }
    void expectPlacementClear() {
        std::vector<Box> boxes = controls();
        for (const char* name : kUnits) boxes.push_back(unitBox(name));
        expectClear(boxes, true);
    }
    void expectParkedInSlots(const std::string& except = "") {
        for (const char* name : kUnits) {
            if (name == except) continue;
            const engine::Vec3 slot = h.get(std::string("P_") + name).transform().position();
            const engine::Vec3 at = h.get(name).transform().position();
            EXPECT_NEAR(at.x, slot.x, 1e-3) << name;
            EXPECT_NEAR(at.y, slot.y + kStandHeight, 1e-3) << name;
        }
    }
};

class LayoutInWindow : public Layout, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(LayoutInWindow, PlacementShowsTheBoardTheUnitsAndTheControlsApart) {
    openFirstBattle(GetParam());
    expectPlacementClear();
    expectParkedInSlots();
    // The tutorial may cover part of the board for a while, never a control.
    engine::GameObject& panel = h.get("tuto1");
    ASSERT_TRUE(panel.activeInHierarchy());
    const engine::Rect tutorial = panel.getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(inside(tutorial, screen()));
    for (const Box& b : controls()) EXPECT_FALSE(overlap(tutorial, b.r)) << "the tutorial covers " << b.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutInWindow,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{720, 1280}, engine::Vec2{900, 900},
                                           engine::Vec2{1000, 800}, engine::Vec2{480, 480}, engine::Vec2{3840, 2160},
                                           engine::Vec2{480, 1280}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& shape) {
                             return std::to_string(static_cast<int>(shape.param.x)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.y));
                         });

TEST_F(Layout, ResizedMidPlacementParkedUnitsFollowTheirSlotsAndPlacedOnesStay) {
    h.backend().setScreenSize({1280, 720});
    open();
    place("VBL_1d", "R5C5");
    const engine::Vec3 placed = h.get("VBL_1d").transform().position();
    for (engine::Vec2 s : {engine::Vec2{900, 900}, engine::Vec2{720, 1280}, engine::Vec2{1280, 720}}) {
        resize(s);
        for (const char* name : {"TANK_1d", "RL_1d", "CANNON_1d"}) {
            const Box b = unitBox(name);
            EXPECT_TRUE(inside(b.r, s)) << name << " at " << s.x << "x" << s.y;
        }
        EXPECT_NEAR(h.get("VBL_1d").transform().position().x, placed.x, 1e-3);
        EXPECT_NEAR(h.get("VBL_1d").transform().position().y, placed.y, 1e-3);
        EXPECT_TRUE(inside(boardRect(), s));
    }
    expectParkedInSlots("VBL_1d");
}

// In battle the camera fits one board, and keeps fitting it when the window changes shape.
TEST_F(Layout, InBattleTheBoardUnderFireFitsEveryShape) {
    h.backend().setScreenSize({1280, 720});
    open(2, {.computer = true});
    saveLayout("TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d", "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9", "1|0|1|0|1|0");
    restore();
    manager().demarrer();
    plateau& m = manager();
    ASSERT_TRUE(h.runUntil([&] { return m.gameState == gameStateEnum::Playing && !m.camMoving; }, 20));
    h.seconds(3);
    for (engine::Vec2 s : {engine::Vec2{720, 1280}, engine::Vec2{900, 900}, engine::Vec2{3840, 2160}}) {
        resize(s);
        expectClear(controls(), false);
    }
}

}  // namespace
