// 2D trigger physics: enter / stay / exit at fixed steps, bodies, shapes and point queries.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestAssets.h"

using engine::Collider2D;
using engine::Component;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

namespace {

// The clock of these tests: logged events carry its count, and runSteps() waits on it. Events of
// the very first step are expected with number 1, so the count must go up before that step's
// trigger callbacks run.
struct StepCounter : Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

// Owned by the test, so it outlives the components that write to it.
struct Calls {
    struct Event {
        std::string kind;
        std::string other;
        int step;
        // Lets a test compare a whole history of events with the expected one in a single
        // EXPECT_EQ.
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    int count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
};

// GoogleTest finds this by argument lookup and uses it in failure messages, so a mismatch reads
// like "enter Unit @1" instead of raw bytes.
void PrintTo(const Calls::Event& e, std::ostream* os) { *os << e.kind << " " << e.other << " @" << e.step; }

// Both pointers must be set before the first callback arrives, since note() uses them unchecked;
// PhysicsTest::log() does that right after adding the component.
struct TriggerLog : Component {
    Calls* calls = nullptr;
    const StepCounter* clock = nullptr;
    void onTriggerEnter2D(Collider2D& other) override { note("enter", other); }
    void onTriggerStay2D(Collider2D& other) override { note("stay", other); }
    void onTriggerExit2D(Collider2D& other) override { note("exit", other); }
    // The name is stored as a string of its own, so the event stays readable after the other
    // object is destroyed.
    void note(const char* kind, Collider2D& other) { calls->events.push_back({kind, other.name(), clock->steps}); }
};

// Destroys another object, at once, the first time it touches something.
struct Destroyer : Component {
    GameObject* victim = nullptr;
    void onTriggerEnter2D(Collider2D&) override {
        // The exchange clears victim before the destruction starts, so a later enter, or one
        // raised by the destruction itself, cannot destroy the same object twice.
        if (victim) engine::destroyImmediate(*std::exchange(victim, nullptr));
    }
};

// Each test gets its own engine with an empty scene that holds only the clock object. Tests add
// shapes through the helpers, attach logs with log(), advance with runSteps() and compare the
// recorded events. The clock has to be there before any of that, so the constructor loads the
// scene at once and creates it.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.scenes().registerScene("Physics", [](engine::Scene&) {});
        engine.scenes().loadSceneNow("Physics");
        clock = &object("Clock", {0, 0}).addComponent<StepCounter>();
    }

    engine::Scene& scene() { return engine.scenes().activeScene(); }

    // Frames of 1/60 s until n more fixed steps (0.02 s) have run.
    void runSteps(int n) {
        // A frame of 1/60 s is shorter than a step of 0.02 s, so no frame is due two steps and the
        // loop ends exactly on the target. Some frames run no step at all: 3 steps cover 0.06 s
        // and need about 4 frames.
        const int target = clock->steps + n;
        while (clock->steps < target) engine.frame(1.0 / 60.0);
    }

    GameObject& object(const std::string& name, Vec2 at) {
        GameObject& o = scene().createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        return o;
    }
    // A board cell: a 2 x 1 diamond.
    GameObject& diamond(const std::string& name, Vec2 at) {
        GameObject& o = object(name, at);
        o.addComponent<engine::PolygonCollider2D>().points = {{-1, 0}, {0, -0.5f}, {1, 0}, {0, 0.5f}};
        return o;
    }
    GameObject& box(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
        GameObject& o = object(name, at);
        o.addComponent<engine::BoxCollider2D>().size = size;
        return o;
    }
    GameObject& circle(const std::string& name, Vec2 at, float radius) {
        GameObject& o = object(name, at);
        o.addComponent<engine::CircleCollider2D>().radius = radius;
        return o;
    }
    // Frees every object but the clock, between the cases of a table.
    void clear() {
        for (GameObject* o : scene().roots())
            if (o != &clock->gameObject()) engine::destroy(*o);
        // A frame of zero length carries out the pending destroys without adding time, so the step
        // count stays put. The clock keeps counting from one case to the next.
        engine.frame(0);
    }

    // A log of the callbacks the object's components receive.
    Calls& log(GameObject& o) {
        auto& l = o.addComponent<TriggerLog>();
        // Growing a deque at the end leaves references to its elements valid, so the returned log
        // and the component's pointer survive later log() calls. In a vector they could dangle.
        l.calls = &calls_.emplace_back();
        l.clock = clock;
        return *l.calls;
    }

    std::deque<Calls> calls_;  // outlives the engine, whose teardown still reports exits
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>(), test::checkoutAssets()};
    StepCounter* clock = nullptr;
};

// The history of an overlap that is still going on: steps 1 to 3 give enter @1, stay @2, stay @3.
// When both steps are equal, only the enter remains.
std::vector<Calls::Event> expectedOverlap(const std::string& other, int firstStep, int lastStep) {
    std::vector<Calls::Event> events{{"enter", other, firstStep}};
    for (int s = firstStep + 1; s <= lastStep; ++s) events.push_back({"stay", other, s});
    return events;
}

TEST_F(PhysicsTest, EnterOnceThenStayAtEveryFollowingStepThenExitReachBothObjects) {
    Calls& cellCalls = log(box("Cell", {0, 0}));
    // The circle reaches left to 0.35 and the box right to 0.5, so they overlap from the first
    // step.
    GameObject& unit = circle("Unit", {0.6f, 0}, 0.25f);
    auto& body = unit.addComponent<Rigidbody2D>();
    Calls& unitCalls = log(unit);

    runSteps(10);
    EXPECT_EQ(cellCalls.events, expectedOverlap("Unit", 1, 10));
    EXPECT_EQ(unitCalls.events, expectedOverlap("Cell", 1, 10));

    // Moved between steps 10 and 11, so the exit belongs to step 11, and the four steps after it
    // add nothing.
    body.setPosition({5, 0});
    runSteps(5);
    auto expected = expectedOverlap("Unit", 1, 10);
    expected.push_back({"exit", "Unit", 11});
    EXPECT_EQ(cellCalls.events, expected);
    EXPECT_EQ(unitCalls.count("exit"), 1);
    // The unit's events name "Cell" instead of "Unit", so only the number of events can be
    // compared with the same list.
    EXPECT_EQ(unitCalls.events.size(), expected.size());
}

TEST_F(PhysicsTest, OnlyEnabledComponentsReceiveAndTheyGetTheOtherCollider) {
    GameObject& cell = diamond("Cell", {0, 0});
    Calls& enabledCalls = log(cell);
    Calls& disabledCalls = log(cell);
    // The component added last is the second log, so one object carries an enabled and a disabled
    // receiver of the same type.
    cell.components().back()->setEnabled(false);
    GameObject& unit = circle("Unit", {0.2f, 0.1f}, 0.1f);
    unit.addComponent<Rigidbody2D>();
    Collider2D* seen = nullptr;
    struct Catch : Component {
        Collider2D** seen = nullptr;
        void onTriggerEnter2D(Collider2D& other) override { *seen = &other; }
    };
    unit.addComponent<Catch>().seen = &seen;

    runSteps(2);
    EXPECT_EQ(enabledCalls.count("enter"), 1);
    EXPECT_EQ(enabledCalls.count("stay"), 1);
    EXPECT_TRUE(disabledCalls.events.empty());
    // The receiver is handed the collider of the other object, not its own.
    EXPECT_EQ(seen, cell.getComponent<Collider2D>());
}

TEST_F(PhysicsTest, AShapeLeavingTheWorldGivesOneExitAndNothingAfter) {
    // Ways for a shape to leave. The last one runs a step after moving away, so the exit is
    // already reported when the collider is disabled; disabling it must not report a second one.
    const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> leaves{
        {"collider disabled", [](GameObject& o) { o.getComponent<Collider2D>()->setEnabled(false); }},
        {"object deactivated", [](GameObject& o) { o.setActive(false); }},
        {"object destroyed", [](GameObject& o) { engine::destroyImmediate(o); }},
        {"moved off, then disabled before the next step",
         [this](GameObject& o) {
             o.transform().setPosition({9, 9, 0});
             runSteps(1);
             o.getComponent<Collider2D>()->setEnabled(false);
         }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        GameObject& cell = diamond("Cell", {0, 0});
        Calls& cellCalls = log(cell);
        GameObject& unit = box("Unit", {0.5f, 0}, {0.5f, 0.5f});
        unit.addComponent<Rigidbody2D>();

        // Three steps give one enter and two stays, which is what the counts below expect for
        // every way of leaving.
        runSteps(3);
        leave(unit);
        runSteps(3);
        // Stops the test here because back() on an empty vector is undefined.
        ASSERT_FALSE(cellCalls.events.empty());
        EXPECT_EQ(cellCalls.count("enter"), 1);
        EXPECT_EQ(cellCalls.count("stay"), 2);
        EXPECT_EQ(cellCalls.count("exit"), 1);
        EXPECT_EQ(cellCalls.events.back().kind, "exit");
        clear();
    }
}

// Two units enter the cell at the same step; the cell's first enter destroys the second unit.
TEST_F(PhysicsTest, AnObjectDestroyedDuringDispatchIsNotCalledAfterwards) {
    GameObject& cell = diamond("Cell", {0, 0});
    // Added before the log, so the victim is already gone when the cell's log is told about the
    // first unit.
    auto& destroyer = cell.addComponent<Destroyer>();
    Calls& cellCalls = log(cell);
    circle("First", {0.2f, 0}, 0.2f).addComponent<Rigidbody2D>();
    GameObject& victim = circle("Victim", {-0.2f, 0}, 0.2f);
    victim.addComponent<Rigidbody2D>();
    Calls& victimCalls = log(victim);
    destroyer.victim = &victim;

    runSteps(2);
    // The victim's log belongs to the fixture and can still be read. The cell's history has no
    // trace of the victim either: the enter that was due is dropped, and without an enter there is
    // no exit.
    EXPECT_TRUE(victimCalls.events.empty());
    EXPECT_EQ(cellCalls.events, expectedOverlap("First", 1, 2));
}

TEST_F(PhysicsTest, VelocityMovesTheObjectAndAngularVelocityTurnsIt) {
    GameObject& plane = circle("Plane", {1, 2}, 0.2f);
    // The depth of 7 is there to show that moving a body in the plane leaves z alone.
    plane.transform().setPosition({1, 2, 7});
    auto& body = plane.addComponent<Rigidbody2D>();
    body.setVelocity({3, -1.5f});
    body.setAngularVelocity(90);

    runSteps(50);  // one second
    // After 50 steps of 0.02 s: x = 1 + 3 = 4, y = 2 - 1.5 = 0.5, and 90 degrees per second have
    // turned it by 90.
    const Vec3 p = plane.transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 0.5f, 1e-4);
    EXPECT_EQ(p.z, 7);
    EXPECT_NEAR(plane.transform().worldRotationZ(), 90, 1e-3);
    EXPECT_NEAR(body.velocity().x, 3, 1e-6);
    EXPECT_NEAR(body.angularVelocity(), 90, 1e-3);
}

// Box2D finds contacts before it moves the bodies; the report must match where they ended.
TEST_F(PhysicsTest, AMovingBodyEntersAtTheStepItReachesTheShape) {
    Calls& cellCalls = log(box("Cell", {0, 0}));
    // The shapes touch when the centres are 1 apart (0.5 + 0.5). At 0.02 per step the ball is at
    // -1.01 after step 25, still clear, and at -0.99 after step 26, where the enter is due.
    GameObject& ball = circle("Ball", {-1.51f, 0}, 0.5f);
    ball.addComponent<Rigidbody2D>().setVelocity({1, 0});
    runSteps(30);
    ASSERT_FALSE(cellCalls.events.empty());
    EXPECT_EQ(cellCalls.events.front(), (Calls::Event{"enter", "Ball", 26}));  // at x = -0.99
}

TEST_F(PhysicsTest, MovingTheTransformOfABodyMovesTheBody) {
    GameObject& unit = circle("Unit", {0, 0}, 0.2f);
    auto& body = unit.addComponent<Rigidbody2D>();
    body.setVelocity({1, 0});
    runSteps(1);
    // The new transform must be taken over before the step moves the body: 10 + 1 * 0.02 = 10.02.
    // If the body kept its own position, the step would put the object back near 0.04.
    unit.transform().setPosition({10, 0, 0});
    runSteps(1);
    EXPECT_NEAR(body.position().x, 10.02f, 1e-5);
    EXPECT_NEAR(unit.transform().position().x, 10.02f, 1e-5);
}

TEST_F(PhysicsTest, SetPositionMovesAtOnceAndContactsFollowAtTheNextStep) {
    Calls& cellCalls = log(diamond("Cell", {0, 0}));
    GameObject& unit = circle("Unit", {5, 0}, 0.2f);
    auto& body = unit.addComponent<Rigidbody2D>();
    runSteps(60);  // resting long enough to be asleep

    body.setPosition({0.1f, 0.1f});
    EXPECT_EQ(unit.transform().position(), Vec3(0.1f, 0.1f, 0));
    EXPECT_EQ(body.position(), Vec2(0.1f, 0.1f));
    // The position changes at once, but callbacks come only from a step. The next one is step 61,
    // and the sleeping body must not miss it.
    EXPECT_TRUE(cellCalls.events.empty());
    runSteps(1);
    EXPECT_EQ(cellCalls.events, expectedOverlap("Unit", 61, 61));
}

// Box2D rounds polygons with a 0.01 skin; shapes 0.01 apart must not report, shapes 0.01 into
// each other must.
TEST_F(PhysicsTest, ShapesOverlapOnlyWhereTheirOutlinesDo) {
    using Make = std::function<GameObject&(Vec2)>;
    const Make cell = [this](Vec2 at) -> GameObject& { return diamond("Cell", at); };
    const Make square = [this](Vec2 at) -> GameObject& { return box("Box", at); };
    const Make ball = [this](Vec2 at) -> GameObject& { return circle("Ball", at, 0.5f); };
    // The diamond's upper-right edge, from (1, 0) to (0, 0.5), faces this way.
    const Vec2 normal(0.4472136f, 0.8944272f);
    struct Case {
        const char* name;
        Make still, moving;
        Vec2 touching;  // where the moving shape just touches the still one
        Vec2 apart;     // the unit direction from one to the other at that point
    };
    // Each touching point follows from the sizes. The ball lies against the middle of the
    // diamond's edge, (0.5, 0.25), one radius out along the normal. The box of half width 0.5 at x
    // = 1.5 meets the diamond's corner at (1, 0).
    const std::vector<Case> cases{
        {"box / box", square, square, {1, 0}, {1, 0}},
        {"circle / box", ball, square, {1, 0}, {1, 0}},
        {"circle / circle", ball, ball, {1, 0}, {1, 0}},
        {"diamond / circle", cell, ball, Vec2(0.5f, 0.25f) + normal * 0.5f, normal},
        {"diamond / diamond (neighbour cells)", cell, cell, {1, 0.5f}, normal},
        {"diamond / box", cell, square, {1.5f, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        for (const float gap : {0.01f, -0.01f}) {
            SCOPED_TRACE(std::string(c.name) + " gap " + std::to_string(gap));
            GameObject& still = c.still({0, 0});
            Calls& calls = log(still);
            // A positive gap pulls the shapes 0.01 apart along that direction and must give no
            // enter; a negative one pushes them 0.01 into each other and must give exactly one.
            GameObject& moving = c.moving(c.touching + c.apart * gap);
            moving.addComponent<Rigidbody2D>();
            runSteps(1);
            EXPECT_EQ(calls.count("enter"), gap < 0 ? 1 : 0);
            clear();
        }
    }
}

// Dragging a unit sets its transform; it has no body, nor has the cell.
TEST_F(PhysicsTest, AShapeMovedByItsTransformTriggersAgainstAStaticCell) {
    Calls& cellCalls = log(diamond("Cell", {0, 0}));
    GameObject& unit = diamond("Unit", {6, 0});
    unit.transform().setLocalScale({0.5f, 0.5f, 1});
    Calls& unitCalls = log(unit);
    runSteps(2);

    // Two steps have passed, so this move shows as an enter at step 3, the next, still inside the
    // cell, as a stay at 4, and the last as an exit at 5. Step 6 adds nothing.
    unit.transform().setPosition({0.3f, 0.1f, 0});
    runSteps(1);
    unit.transform().setPosition({0.2f, 0, 0});
    runSteps(1);
    unit.transform().setPosition({-6, 0, 0});
    runSteps(2);
    const std::vector<Calls::Event> expected{{"enter", "Unit", 3}, {"stay", "Unit", 4}, {"exit", "Unit", 5}};
    EXPECT_EQ(cellCalls.events, expected);
    EXPECT_EQ(unitCalls.events.size(), 3u);
}

TEST_F(PhysicsTest, ShapesOfOneObjectNeverReportEachOther) {
    GameObject& unit = box("Unit", {0, 0});
    unit.addComponent<engine::CircleCollider2D>();
    Calls& calls = log(unit);
    runSteps(1);
    // Moving the object has its shapes looked at again in a new place, where the pair must still
    // stay silent.
    unit.transform().setPosition({1, 0, 0});
    runSteps(2);
    EXPECT_TRUE(calls.events.empty());
}

// Rebuilding a fixture or moving it onto a new body must not end the overlap.
TEST_F(PhysicsTest, ReshapingOrGivingABodyKeepsAnOverlapGoing) {
    // Each change leaves the circle overlapping the cell, so the only correct history is one enter
    // followed by stays, with no exit and second enter at the change.
    const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> changes{
        {"scaled",
         [](GameObject& o) {
             o.transform().setLocalScale({1.5f, 1.5f, 1});
         }},
        {"resized", [](GameObject& o) { o.getComponent<engine::CircleCollider2D>()->radius = 0.3f; }},
        {"given a body", [](GameObject& o) { o.addComponent<Rigidbody2D>(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        GameObject& cell = diamond("Cell", {0, 0});
        Calls& calls = log(cell);
        GameObject& unit = circle("Unit", {0.5f, 0}, 0.2f);
        unit.transform().setPosition({0.4f, 0, 0});  // moved once: it now pairs with the cell
        runSteps(2);
        change(unit);
        runSteps(2);
        // The clock is not reset between cases, so the first step is taken from the log; two steps
        // before the change and two after it make the last one first + 3.
        EXPECT_EQ(calls.events, expectedOverlap("Unit", calls.events.front().step, calls.events.front().step + 3));
        clear();
    }
}

TEST_F(PhysicsTest, AShapeScaledUpStartsToOverlap) {
    Calls& calls = log(box("Cell", {0, 0}));
    // The circle's left side is at 0.6, just clear of the box's edge at 0.5. Scaled by 2, the
    // radius is 0.8 and the side reaches 0.2; scaled by the smaller 0.1 it would never touch.
    GameObject& unit = circle("Unit", {1, 0}, 0.4f);
    unit.addComponent<Rigidbody2D>();
    runSteps(1);
    EXPECT_TRUE(calls.events.empty());
    unit.transform().setLocalScale({2, 0.1f, 1});  // a circle scales by its larger axis
    runSteps(1);
    EXPECT_EQ(calls.count("enter"), 1);
}

TEST_F(PhysicsTest, OverlapPointAllFindsEnabledShapesByTheirWorldOutline) {
    GameObject& board = object("Board", {10, 0});
    board.transform().setLocalScale({2, 2, 1});
    GameObject& cell = diamond("Cell", {0, 0});
    cell.setParent(&board, false);
    cell.transform().setLocalPosition({1, 0, 0});  // world centre (12, 0), 4 x 2
    // Turned by 90 degrees it covers x from -0.5 to 0.5 and y from 3 to 7, so (0.4, 6.9) hits and
    // (1, 5) misses; unturned it would be the other way round for the first point and (1, 5) would
    // hit.
    GameObject& turned = box("Turned", {0, 5}, {4, 1});
    turned.transform().setLocalEulerAngles({0, 0, 90});  // 1 wide, 4 tall
    // The offset puts the centre at (-4, 0). The query at (-5.9, 0) would hit if the offset were
    // ignored, as it is only 0.9 from the object's position.
    circle("Ball", {-5, 0}, 1).getComponent<Collider2D>()->offset = {1, 0};
    GameObject& mirrored = object("Mirrored", {0, -10});
    mirrored.addComponent<engine::PolygonCollider2D>().points = {{0, 0}, {2, 0}, {0, 1}};
    // A negative scale also reverses the order in which the points run round the outline; the
    // shape must still be found, at (-1.5, -9.9), and no longer at the mirrored point (1.5, -9.9).
    mirrored.transform().setLocalScale({-1, 1, 1});  // points to the left
    // Lies right on the first query point, where only "Cell" may be found.
    GameObject& hidden = box("Hidden", {12, 0});
    hidden.getComponent<Collider2D>()->setEnabled(false);

    // The two queries at x = 13 straddle the cell's slanted edge, which is 0.5 high there: 0.4 is
    // inside and 0.6 outside, although both are within its bounding box.
    const std::vector<std::pair<Vec2, std::vector<std::string>>> queries{
        {{12, 0}, {"Cell"}},    {{13.9f, 0}, {"Cell"}},     {{13, 0.6f}, {}},
        {{13, 0.4f}, {"Cell"}}, {{0.4f, 6.9f}, {"Turned"}}, {{1, 5}, {}},
        {{-4, 0.9f}, {"Ball"}}, {{-5.9f, 0}, {}},           {{-1.5f, -9.9f}, {"Mirrored"}},
        {{1.5f, -9.9f}, {}},
    };
    for (const auto& [point, names] : queries) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        std::vector<Collider2D*> found;
        engine::PhysicsWorld::of(scene()).overlapPointAll(point, found);
        std::vector<std::string> foundNames;
        foundNames.reserve(found.size());
        for (Collider2D* c : found) foundNames.push_back(c->name());
        EXPECT_EQ(foundNames, names);
    }
}

}  // namespace
