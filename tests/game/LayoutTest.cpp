// The battle scene and the menu in windows of every shape: the board, player one's units, the
// controls and each dialog inside the window and clear of each other, in placement and in
// battle, and again after the window is resized.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/BattleFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "progression/RankChange.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRecup.h"
#include "ui/dialogs/DialogRetour.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

using battle_fixture::BattleTest;

// The "_1d" ending matters: expectClear() uses it to tell units from controls. Each name with "P_"
// in front is the unit's parking slot.
const char* const kUnits[] = {"TANK_1d", "RL_1d", "VTB_1d", "TRUCK_1d", "CANNON_1d", "VBL_1d"};
const char* const kControls[] = {"boutonSave", "boutonRecup", "boutonStart", "boutonRetour", "btHelpTuto", "player1Img",
                                 "player2Img", "gameStateBg", "radarJ1",     "cinqCasesJ1",  "radar",      "cinqCases"};
// Half the width and half the height, measured from the board's centre to the diamond's corners.
constexpr float kBoardHalfX = 9.05f, kBoardHalfY = 4.53f;  // the diamond of a board, in world units

// The name serves the failure messages, and expectClear() also reads the kind of box from it.
struct Box {
    std::string name;
    engine::Rect r;  // screen pixels
};

// Rectangles that share up to half a pixel count as touching, so rounding does not fail a test.
// With a ending at x = 100, b starting at 99.6 is clear of it, while b starting at 99 overlaps if
// their heights do too.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kTouch = 0.5f;
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h && b.y + kTouch < a.y + a.h;
}

// Allows half a pixel over on each side, for the same rounding.
bool within(const engine::Rect& r, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.x + r.w <= outer.x + outer.w + kSlack &&
           r.y + r.h <= outer.y + outer.h + kSlack;
}

bool inside(const engine::Rect& r, engine::Vec2 screen) { return within(r, {0, 0, screen.x, screen.y}); }

// Adds window shapes and measuring to the battle fixture. Everything is compared in screen pixels,
// with units and the board projected through the main camera and controls read from their
// RectTransform, so the two kinds can be checked against each other.
class Layout : public BattleTest {
protected:
    // A first battle: the tutorial's first panel is up over the placement.
    void openFirstBattle(engine::Vec2 shape) {
        // The shape is set before the scene loads, so the scene is built for this window and not
        // resized into it.
        h.backend().setScreenSize(shape);
        h.chooseMode({.computerLevel = 2});
        h.registerScene("LayoutFixture", [](engine::Scene&) {
            buildSoloGameScene(SoloGameDefinition::load(), {.computerOpponent = true, .tutorial = true});
        });
        ASSERT_TRUE(h.loadScene("LayoutFixture"));
        h.seconds(0.5);
    }
    engine::Vec2 screen() { return h.backend().screenSize(); }
    // The two frames let the scene lay itself out again; measuring straight after the size change
    // would read the old positions.
    void resize(engine::Vec2 s) {
        h.backend().setScreenSize(s);
        h.frames(2);
    }
    engine::Camera& camera() { return *h.component<engine::Camera>("Main Camera"); }

    // World y grows upwards and screen y downwards, so the world's top edge, w.y + w.h, gives the
    // top of the screen rectangle. Without the swap the height would come out negative.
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
            // A control that is absent or hidden in the current phase is left out, so it can
            // neither cover anything nor fail the check.
            if (o && o->activeInHierarchy())
                boxes.push_back({name, o->getComponent<engine::RectTransform>()->screenRect()});
        }
        return boxes;
    }
    // The screen diamond of the board the camera looks at.
    bool onBoard(const engine::Rect& r) {
        // Takes the camera's position as the board's centre, so the answer is meaningful only once
        // the camera has come to rest over a board.
        const engine::Vec3 c = camera().transform().position();
        const float upp = camera().unitsPerPixel();
        const engine::Vec2 centre = camera().worldToScreenPoint({c.x, c.y, 0});
        const float hx = kBoardHalfX / upp, hy = kBoardHalfY / upp;
        // The rectangle's point nearest the centre in the diamond's own measure.
        const float px = std::clamp(centre.x, r.x, r.x + r.w), py = std::clamp(centre.y, r.y, r.y + r.h);
        // A point is in the diamond when its horizontal and vertical distances, as fractions of
        // the half sizes, add up to less than 1. Half way across and half way down gives 0.5 + 0.5
        // = 1, right on the edge. The limit of 0.98 lets a box graze the edge, and a box over the
        // centre gives 0.
        return std::fabs(px - centre.x) / hx + std::fabs(py - centre.y) / hy < 0.98f;
    }
    // The upright rectangle around the diamond, used to check that the board's four corners are in
    // the window. Its own corners lie off the board, so onBoard() is the test for covering.
    engine::Rect boardRect() {
        const engine::Vec3 c = camera().transform().position();
        const engine::Vec2 a = camera().worldToScreenPoint({c.x - kBoardHalfX, c.y + kBoardHalfY, 0});
        const engine::Vec2 b = camera().worldToScreenPoint({c.x + kBoardHalfX, c.y - kBoardHalfY, 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    // Controls must keep off the board in any case; units must do so only when unitsOffBoard is
    // set, as for units still parked in placement.
    void expectClear(const std::vector<Box>& boxes, bool unitsOffBoard) {
        const engine::Vec2 s = screen();
        EXPECT_TRUE(inside(boardRect(), s)) << "the board";
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(inside(boxes[i].r, s)) << boxes[i].name;
            const bool isUnit = boxes[i].name.ends_with("_1d");
            if (!isUnit || unitsOffBoard) {
                EXPECT_FALSE(onBoard(boxes[i].r)) << boxes[i].name << " covers the board";
            }
            // Starting at i + 1 compares each pair once and no box with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i].r, boxes[j].r)) << boxes[i].name << " and " << boxes[j].name;
        }
    }
    void expectPlacementClear() {
        std::vector<Box> boxes = controls();
        for (const char* name : kUnits) boxes.push_back(unitBox(name));
        expectClear(boxes, true);
    }
    // A parked unit stands kStandHeight above its slot's position. The one named in except is
    // skipped; the empty default matches no unit, so all six are checked.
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

// gtest accepts only letters, digits and underscores in these names, hence the whole numbers: 1280
// by 720 becomes "1280x720".
std::string shapeName(const ::testing::TestParamInfo<engine::Vec2>& shape) {
    return std::to_string(static_cast<int>(shape.param.x)) + "x" + std::to_string(static_cast<int>(shape.param.y));
}

Box rectOf(engine::GameObject& o) { return {o.name(), o.getComponent<engine::RectTransform>()->screenRect()}; }

// Each box inside the window and clear of the others.
void expectApart(const std::vector<Box>& boxes, engine::Vec2 screen) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(inside(boxes[i].r, screen)) << boxes[i].name;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i].r, boxes[j].r)) << boxes[i].name << " and " << boxes[j].name;
    }
}

// Joins the shared helpers to a window shape per test; tests that need no parameter use Layout
// directly.
class LayoutInWindow : public Layout, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(LayoutInWindow, PlacementShowsTheBoardTheUnitsAndTheControlsApart) {
    openFirstBattle(GetParam());
    expectPlacementClear();
    expectParkedInSlots();
    // The tutorial may cover part of the board for a while, never a control.
    engine::GameObject& panel = h.get("tuto1");
    // A fatal check, because the rectangle of a hidden panel would prove nothing below.
    ASSERT_TRUE(panel.activeInHierarchy());
    const engine::Rect tutorial = panel.getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(inside(tutorial, screen()));
    // The panel is held against the controls alone. It is not part of controls(), since
    // expectClear() would then fail it for lying over the board.
    for (const Box& b : controls()) EXPECT_FALSE(overlap(tutorial, b.r)) << "the tutorial covers " << b.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutInWindow,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{720, 1280}, engine::Vec2{900, 900},
                                           engine::Vec2{1000, 800}, engine::Vec2{480, 480}, engine::Vec2{3840, 2160},
                                           engine::Vec2{480, 1280}),
                         shapeName);

// Each battle dialog, opened in the narrowest windows: its box inside the window, its message
// and buttons inside the box and apart.
class DialogInWindow : public Layout, public ::testing::WithParamInterface<engine::Vec2> {
protected:
    // Opens one dialog through show and measures it after half a second. It leaves the dialog
    // open, so closing it is up to the caller.
    void expectShownApart(const std::string& name, const std::function<void()>& show) {
        SCOPED_TRACE(name);
        show();
        h.seconds(0.5);
        engine::GameObject* box = h.get(name).findChild("DialogBox");
        ASSERT_TRUE(box && box->activeInHierarchy());
        engine::GameObject* frame = box->findChild("Frame");
        // A dialog without a "Frame" has its "Message" as the outer box, and the parts are then
        // the message's own children.
        if (!frame) frame = box->findChild("Message");
        ASSERT_NE(frame, nullptr);
        const Box outer = rectOf(*frame);
        EXPECT_TRUE(inside(outer.r, screen()));
        std::vector<Box> parts;
        // Direct children only: what is nested deeper is not measured, and a hidden child is
        // measured like a shown one.
        for (engine::GameObject* part : frame->children()) {
            parts.push_back(rectOf(*part));
            EXPECT_TRUE(within(parts.back().r, outer.r)) << parts.back().name << " outside its box";
        }
        expectApart(parts, screen());
    }
    // The rank popup's insignia and arrow stay inside its box at both ends of the slide.
    void expectRankPopupInside() {
        // expectShownApart() has already let 0.5 s pass, so the two waits below measure at 1.4 s
        // and 2.5 s after upRank().
        expectShownApart("RankChange", [] { RankChange::Instance->upRank(1, 2); });
        const Box box = rectOf(*h.get("RankChange").findChild("DialogBox")->findChild("Frame"));
        auto expectInside = [&](const char* when) {
            for (const char* part : {"oldRank", "newRank", "upArrowImg"}) {
                engine::GameObject& o = h.get(part);
                EXPECT_TRUE(o.activeInHierarchy()) << part << " " << when;
                EXPECT_TRUE(within(rectOf(o).r, box.r)) << part << " " << when;
            }
        };
        h.seconds(0.9);  // 1.4 s: the arrow is up and the slide begins
        expectInside("as the slide begins");
        h.seconds(1.1);
        expectInside("once slid");
        // Closed here so that the popup is not left open under the dialogs shown after it.
        RankChange::Instance->closeRankAnim();
    }
    // For dialogs that share the Instance, Show() and Close() form. The second after Close() gives
    // the dialog time to go before the next one is opened and measured.
    template <class D>
    void expectTemplateDialog(const std::string& name) {
        expectShownApart(name, [] { D::Instance->Show(); });
        D::Instance->Close();
        h.seconds(1);
    }
};

// One scene serves all the dialogs of a shape, so the order counts: those that can be closed
// without side effects come first.
TEST_P(DialogInWindow, EveryDialogFitsTheWindow) {
    openFirstBattle(GetParam());
    expectTemplateDialog<DialogPostion>("DialogPostion");
    expectTemplateDialog<DialogRecup>("DialogRecup");
    expectTemplateDialog<DialogIAplacing>("DialogIAplacing");
    expectTemplateDialog<DialogQuitGame>("DialogQuitGame");
    expectRankPopupInside();
    // Last two: closing the result leads on to the end of the match, and the back cover stays.
    expectShownApart("DialogWinLose", [] { DialogWinLose::Instance->Show(); });
    expectShownApart("DialogRetour", [] { DialogRetour::Instance->Show(); });
}

INSTANTIATE_TEST_SUITE_P(NarrowShapes, DialogInWindow,
                         ::testing::Values(engine::Vec2{480, 480}, engine::Vec2{480, 1280}, engine::Vec2{720, 1280},
                                           engine::Vec2{480, 2160}, engine::Vec2{1280, 720}),
                         shapeName);

// Parked units belong to the window and must move with their slots, while a placed unit belongs to
// its cell and must keep its world position however the camera changes.
TEST_F(Layout, ResizedMidPlacementParkedUnitsFollowTheirSlotsAndPlacedOnesStay) {
    h.backend().setScreenSize({1280, 720});
    open();
    place("VBL_1d", "R5C5");
    const engine::Vec3 placed = h.get("VBL_1d").transform().position();
    // The last shape is the first one again, so the slot check after the loop also shows that
    // going there and back leaves no drift.
    for (engine::Vec2 s : {engine::Vec2{900, 900}, engine::Vec2{720, 1280}, engine::Vec2{1280, 720}}) {
        resize(s);
        for (const char* name : {"TANK_1d", "RL_1d", "CANNON_1d"}) {
            const Box b = unitBox(name);
            EXPECT_TRUE(inside(b.r, s)) << name << " at " << s.x << "x" << s.y;
        }
        // World coordinates are compared, not pixels: the unit may well move on the screen as the
        // camera refits the board.
        EXPECT_NEAR(h.get("VBL_1d").transform().position().x, placed.x, 1e-3);
        EXPECT_NEAR(h.get("VBL_1d").transform().position().y, placed.y, 1e-3);
        EXPECT_TRUE(inside(boardRect(), s));
    }
    // VBL_1d is left out because it stands on R5C5, away from its slot.
    expectParkedInSlots("VBL_1d");
}

// In battle the camera fits one board, and keeps fitting it when the window changes shape.
TEST_F(Layout, InBattleTheBoardUnderFireFitsEveryShape) {
    h.backend().setScreenSize({1280, 720});
    open(2, {.computer = true});
    // The three lists match by position: units, their cells, their orientations. They must be
    // saved before restore(), which puts the units on the board so that demarrer() can start the
    // battle.
    saveLayout("TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d", "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9", "1|0|1|0|1|0");
    restore();
    manager().demarrer();
    plateau& m = manager();
    // The board is measured around the camera's position, so the test waits, for up to 20 s, until
    // the camera has stopped moving.
    ASSERT_TRUE(h.runUntil([&] { return m.gameState == gameStateEnum::Playing && !m.camMoving; }, 20));
    h.seconds(3);
    for (engine::Vec2 s : {engine::Vec2{720, 1280}, engine::Vec2{900, 900}, engine::Vec2{3840, 2160}}) {
        resize(s);
        // The list holds controls and no units, so what is judged is the board inside the window
        // and the controls clear of it and of each other.
        expectClear(controls(), false);
    }
}

}  // namespace
