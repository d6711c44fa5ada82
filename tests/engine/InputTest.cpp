/*
 * Feeds presses, moves, releases and keys into a test harness and checks which objects receive
 * which events, and in what order. Recorder components on canvas images or world colliders append
 * to one log owned by the fixture, and tests compare that log with the expected sequence; button
 * tests count clicks instead. Tests that care about one part of a gesture clear the log just
 * before it. Collider tests also create a camera and run a frame before their first pointer event.
 * The last tests read key and touch state directly, frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UiTestObjects.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandlers.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "support/Harness.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Vec2;

namespace {

// Logs every pointer event it receives as "kind:object".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
public:
    // Keeps a reference to the fixture's vector, so recorders on different objects write to one
    // list and the order of events between objects is preserved.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void onPointerDown(PointerEventData&) override { record("down"); }
    void onPointerUp(PointerEventData&) override { record("up"); }
    void onPointerClick(PointerEventData&) override { record("click"); }
    void onPointerEnter(PointerEventData&) override { record("enter"); }
    void onPointerExit(PointerEventData&) override { record("exit"); }
    void onBeginDrag(PointerEventData&) override { record("beginDrag"); }
    void onDrag(PointerEventData&) override { record("drag"); }
    void onEndDrag(PointerEventData&) override { record("endDrag"); }
    void onDrop(PointerEventData&) override { record("drop"); }

private:
    void record(const std::string& kind) { log_.push_back(kind + ":" + name()); }
    std::vector<std::string>& log_;
};

// Canvas coordinates equal screen coordinates with y flipped on the default 1920x1080 screen.
Vec2 screenOf(Vec2 canvasPoint) { return {canvasPoint.x, 1080 - canvasPoint.y}; }

class InputTest : public ::testing::Test {
protected:
    InputTest() : h(options()), canvas(test::makeCanvas()) {}
    // Static because the constructor calls it to build h, before any member of the fixture exists.
    static test::HarnessOptions options() {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }
    // A recording image on the canvas.
    GameObject& recorder(const std::string& name, Vec2 center, Vec2 size = {200, 200}) {
        GameObject& o = test::makeImage(canvas, name, center, size).gameObject();
        o.addComponent<Recorder>(log);
        return o;
    }
    // These three take canvas points and flip y: {500, 500} goes to the harness as {500, 580}.
    // Calls made directly on h take screen points and are not flipped.
    void press(Vec2 canvasPoint) { h.pressScreen(screenOf(canvasPoint)); }
    void move(Vec2 canvasPoint) { h.moveScreen(screenOf(canvasPoint)); }
    void tap(Vec2 canvasPoint) { h.tapScreen(screenOf(canvasPoint)); }

    // Members are initialised in declaration order, so h must stay above canvas: the harness has
    // to be running before makeCanvas() creates objects in it.
    test::Harness h;
    GameObject& canvas;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(InputTest, TapOnAChildBubblesDownUpAndClickToTheHandlingParent) {
    // The card spans 400 to 600 on both axes, and its child's {100, 100} is measured from the
    // card's corner, so the icon's centre lies right under the press at {500, 500}.
    GameObject& parent = recorder("Card", {500, 500});
    test::makeImage(parent, "Icon", {100, 100}, {50, 50});  // no handlers of its own
    press({500, 500});
    h.release();
    // The pointer was not over the card before, so the press itself first brings an enter event.
    EXPECT_EQ(log, (Log{"enter:Card", "down:Card", "up:Card", "click:Card"}));
}

TEST_F(InputTest, ReleaseAfterDragSendsUpThenDropThenEndDragAndNoClick) {
    recorder("Source", {300, 500});
    recorder("Target", {900, 500});
    press({300, 500});
    move({600, 500});
    move({900, 500});
    // Drops the enter, down and drag entries, so that the comparison covers the release alone. Up
    // and endDrag go to the object that was pressed, drop to the one under the pointer.
    log.clear();
    h.release();
    EXPECT_EQ(log, (Log{"up:Source", "drop:Target", "endDrag:Source"}));

    // Dropped back where it started (a unit dropped on itself): still no click after a drag.
    press({300, 500});
    // Sixty units is well past the drag threshold yet still inside Source, which spans 200 to 400.
    // The same object is therefore both drag source and drop target.
    move({360, 500});
    log.clear();
    h.release();
    EXPECT_EQ(log, (Log{"up:Source", "drop:Source", "endDrag:Source"}));
}

TEST_F(InputTest, DragBeginsOnlyPastTheThreshold) {
    recorder("Source", {500, 500});
    press({500, 500});
    log.clear();
    move({510, 500});  // exactly the threshold: still a tap
    EXPECT_TRUE(log.empty());
    move({511, 500});
    // The move that crosses the threshold sends both beginDrag and the first drag; no further
    // movement is needed.
    EXPECT_EQ(log, (Log{"beginDrag:Source", "drag:Source"}));
    move({530, 500});
    EXPECT_EQ(log.back(), "drag:Source");
}

TEST_F(InputTest, MovingWithinTheThresholdStillClicks) {
    recorder("Source", {500, 500});
    press({500, 500});
    // The offset of 7 and 6 is about 9.2 in a straight line, under the threshold of 10, although
    // the two axes add up to 13. The distance counts, not the sum.
    move({507, 506});
    log.clear();
    h.release();
    EXPECT_EQ(log, (Log{"up:Source", "click:Source"}));
}

TEST_F(InputTest, ReleaseOverAnotherClickHandlerClicksNeither) {
    int clicksA = 0, clicksB = 0;
    test::makeButton(canvas, "A", {300, 500}, {200, 200}, clicksA);
    test::makeButton(canvas, "B", {900, 500}, {200, 200}, clicksB);
    press({300, 500});
    move({900, 500});  // buttons take no drag, so this is no drag either
    h.release();
    // A click needs press and release on the same handler. Neither count can be negative, so a sum
    // of zero means that both are zero.
    EXPECT_EQ(clicksA + clicksB, 0);
}

TEST_F(InputTest, HoverSendsEnterAndExitAsTheObjectUnderThePointerChanges) {
    GameObject& a = recorder("A", {300, 500});
    test::makeImage(a, "AChild", {100, 100}, {40, 40});
    recorder("B", {900, 500});
    // A spans 200 to 400 with its child at 280 to 320, B spans 800 to 1000, and 1500 is empty.
    // Moves inside A, or from A onto its child, log nothing new because the handling object stays
    // the same.
    move({220, 500});
    move({230, 500});
    move({300, 500});  // onto A's child, which bubbles to A's handlers
    move({900, 500});
    move({1500, 500});
    EXPECT_EQ(log, (Log{"enter:A", "exit:A", "enter:B", "exit:B"}));
}

TEST_F(InputTest, LastSiblingAndHigherCanvasAreOnTop) {
    int lowerClicks = 0, upperClicks = 0, overlayClicks = 0;
    test::makeButton(canvas, "Lower", {500, 500}, {200, 200}, lowerClicks);
    auto& upper = test::makeButton(canvas, "Upper", {550, 500}, {200, 200}, upperClicks);
    // Lower spans 400 to 600 and Upper 450 to 650, so 520 is inside both and sibling order alone
    // decides. Making Upper the first sibling puts it underneath, and the next tap goes to Lower.
    tap({520, 500});
    EXPECT_EQ(upperClicks, 1);
    upper.gameObject().setAsFirstSibling();
    tap({520, 500});
    EXPECT_EQ(lowerClicks, 1);

    // A canvas created earlier but sorted higher still takes the hit.
    GameObject& overlay = test::makeCanvas("Overlay", 5);
    test::makeButton(overlay, "Over", {520, 500}, {50, 50}, overlayClicks);
    GameObject& later = test::makeCanvas("Later", 0);
    int laterClicks = 0;
    test::makeButton(later, "LaterButton", {520, 500}, {50, 50}, laterClicks);
    // All the buttons cover this point. Sorting order 5 beats the canvas created later with order
    // 0, so creation order does not decide between canvases whose sorting orders differ.
    tap({520, 500});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(laterClicks, 0);
}

struct GroupCase {
    const char* name;
    bool groupIsParentOfButton;  // else a full-screen group drawn over the button
    bool blocksRaycasts;
    int expectedClicks;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class InputGroupTest : public InputTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(InputGroupTest, GroupsBlockOrPassHits) {
    const GroupCase& c = GetParam();
    int clicks = 0;
    GameObject& group = engine::createGameObject("Group", &canvas);
    // Stretched to the canvas's full size, so {500, 500} is the same screen point whether the
    // button's parent is the group or the canvas. The group has no image: in the overlay cases the
    // CanvasGroup alone must stop the tap.
    group.addComponent<engine::RectTransform>().stretch();
    group.addComponent<engine::CanvasGroup>().blocksRaycasts = c.blocksRaycasts;
    GameObject& buttonParent = c.groupIsParentOfButton ? group : canvas;
    test::makeButton(buttonParent, "Button", {500, 500}, {200, 200}, clicks);
    // The button was created after the group and would be drawn over it, so the group has to be
    // moved to the end to cover the button.
    if (!c.groupIsParentOfButton) group.setAsLastSibling();
    tap({500, 500});
    EXPECT_EQ(clicks, c.expectedClicks);
}

// The flag works in two ways. A blocking group stops hits on what lies beneath it but not on its
// own children, so ParentBlocks expects 1. A group that does not block takes its children out of
// hit testing too, so ParentTransparent expects 0.
INSTANTIATE_TEST_SUITE_P(Cases, InputGroupTest,
                         ::testing::Values(GroupCase{"OverlayBlocks", false, true, 0},
                                           GroupCase{"OverlayPasses", false, false, 1},
                                           GroupCase{"ParentBlocks", true, true, 1},
                                           GroupCase{"ParentTransparent", true, false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// A camera at the origin: 108 screen pixels per world unit on the 1920x1080 screen.
GameObject& makeCamera() {
    GameObject& cam = engine::createGameObject("Main Camera");
    cam.setTag("MainCamera");
    // Ten units in front of the z = 0 plane where cells are placed. Smaller z is nearer to the
    // camera, which the overlap cases depend on.
    cam.transform().setLocalPosition({0, 0, -10});
    cam.addComponent<engine::Camera>();
    return cam;
}

GameObject& makeCell(const std::string& name, engine::Vec3 at, int sortingOrder, std::vector<std::string>& log) {
    GameObject& o = engine::createGameObject(name);
    o.transform().setLocalPosition(at);
    auto& shape = o.addComponent<engine::PolygonCollider2D>();
    // A diamond two units wide and one high, or 216 by 108 pixels with the test camera. The
    // collider has no drawing order of its own; the SpriteRenderer on the same object supplies it.
    shape.points = {{-1, 0}, {0, -0.5f}, {1, 0}, {0, 0.5f}};
    o.addComponent<engine::SpriteRenderer>().sortingOrder = sortingOrder;
    o.addComponent<Recorder>(log);
    return o;
}

TEST_F(InputTest, UiTakesTheTapBeforeColliders) {
    makeCamera();
    makeCell("Cell", {0, 0, 0}, 0, log);
    int clicks = 0;
    // Sixty pixels wide and centred on the cell, so it reaches about 0.28 world units to each
    // side. The second tap, at 0.6 units, is about 65 pixels from the centre: past the button but
    // still on the diamond.
    test::makeButton(canvas, "Button", {960, 540}, {60, 60}, clicks);
    h.frame();
    h.tapAt({0, 0, 0});
    EXPECT_EQ(clicks, 1);
    // The covered cell gets no event at all, not even an enter.
    EXPECT_TRUE(log.empty());
    h.tapAt({0.6f, 0, 0});  // on the diamond, beside the button
    ASSERT_FALSE(log.empty()) << "the collider under the pointer got nothing";
    EXPECT_EQ(log, (Log{"enter:Cell", "down:Cell", "up:Cell", "click:Cell"}));
}

struct OverlapCase {
    const char* name;
    int orderA;
    float zA;
    int orderB;
    float zB;
    const char* expected;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class ColliderOrderTest : public InputTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ColliderOrderTest, TopmostDrawnColliderGetsThePress) {
    const OverlapCase& c = GetParam();
    makeCamera();
    makeCell("A", {0, 0, c.zA}, c.orderA, log);
    makeCell("B", {0.1f, 0, c.zB}, c.orderB, log);
    h.frame();
    // B is shifted by only 0.1 units, so this point lies inside both diamonds and the ordering
    // rules alone pick the receiver.
    h.pressAt({0.05f, 0, 0});
    EXPECT_EQ(log, (Log{std::string("enter:") + c.expected, std::string("down:") + c.expected}));
}

// The cases rank the rules: sorting order first, then nearness, then creation order. In the first
// case A wins with order 2 although B, at z = -1, is nearer to the camera.
INSTANTIATE_TEST_SUITE_P(Cases, ColliderOrderTest,
                         ::testing::Values(OverlapCase{"HigherSortingOrder", 2, 0, 1, -1, "A"},
                                           OverlapCase{"NearerWhenOrderTies", 1, -1, 1, 0, "A"},
                                           OverlapCase{"LastCreatedWhenAllTie", 1, 0, 1, 0, "B"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(InputTest, WorldPositionIsTheCameraProjection) {
    makeCamera();
    GameObject& cell = makeCell("Cell", {0, 0, 0}, 0, log);
    struct Spy : engine::Component, engine::IPointerDownHandler {
        engine::Vec3 at;
        void onPointerDown(PointerEventData& d) override { at = d.worldPosition; }
    };
    auto& spy = cell.addComponent<Spy>();
    h.frame();
    // With 108 pixels per unit, 54 pixels right of the centre is 0.5 world units, and y = 540 is
    // the middle of the screen, so 0. The z is the camera's own -10, not the cell's 0, so handlers
    // must not take it for the depth of the object hit.
    h.pressScreen({960 + 54, 540});
    EXPECT_NEAR(spy.at.x, 0.5f, 1e-4);
    EXPECT_NEAR(spy.at.y, 0.0f, 1e-4);
    EXPECT_NEAR(spy.at.z, -10.0f, 1e-4);
}

TEST_F(InputTest, KeysHaveOneFrameEdgesAndAHeldState) {
    // An injected key is read after the next frame(). The down and up edges each last one frame,
    // while getKey() stays true from the press until the frame that reports the release, where it
    // is already false.
    h.engine().injectKey({engine::Key::Back, true});
    h.frame();
    EXPECT_TRUE(engine::Input::getKeyDown(engine::Key::Back));
    EXPECT_TRUE(engine::Input::getKey(engine::Key::Back));
    EXPECT_FALSE(engine::Input::getKey(engine::Key::Space));
    h.frame();
    EXPECT_FALSE(engine::Input::getKeyDown(engine::Key::Back));
    EXPECT_TRUE(engine::Input::getKey(engine::Key::Back));
    h.engine().injectKey({engine::Key::Back, false});
    h.frame();
    EXPECT_TRUE(engine::Input::getKeyUp(engine::Key::Back));
    EXPECT_FALSE(engine::Input::getKey(engine::Key::Back));
    h.frame();
    EXPECT_FALSE(engine::Input::getKeyUp(engine::Key::Back));
}

TEST_F(InputTest, TouchesCarryTheirPhasesUntilTheFrameAfterTheyEnd) {
    auto phaseOf = [](int finger) {
        for (const auto& t : engine::Input::touches())
            if (t.fingerId == finger) return t.phase;
        // ADD_FAILURE() marks the test as failed but lets it go on. The fatal assertions return
        // without a value and cannot be used in a lambda that returns a phase, so a placeholder
        // phase follows.
        ADD_FAILURE() << "no touch " << finger;
        return engine::PointerPhase::Canceled;
    };
    h.pressScreen({100, 100}, 3);
    EXPECT_EQ(phaseOf(3), engine::PointerPhase::Began);
    h.pressScreen({500, 100}, 4);
    EXPECT_EQ(engine::Input::touchCount(), 2);
    // The second finger's press also advanced a frame, so the first finger, which did not move,
    // has gone from Began to Stationary.
    EXPECT_EQ(phaseOf(3), engine::PointerPhase::Stationary);
    h.moveScreen({120, 90}, 3);
    EXPECT_EQ(phaseOf(3), engine::PointerPhase::Moved);
    // Index 0 is the touch that began first, finger 3. Its delta is in screen units: from {100,
    // 100} to {120, 90} gives {20, -10}.
    EXPECT_EQ(engine::Input::getTouch(0).deltaPosition, (Vec2{20, -10}));
    h.release(3);
    EXPECT_EQ(phaseOf(3), engine::PointerPhase::Ended);
    // The ended touch is listed for one frame and then removed. Finger 4 moves up to index 0, so
    // an index is a place in the list and not a finger id.
    h.frame();
    EXPECT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::getTouch(0).fingerId, 4);
    EXPECT_FALSE(engine::Input::getMouseButton(0));  // finger 0 is the primary pointer, not these
}

}  // namespace
