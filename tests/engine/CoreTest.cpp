// The object model, frame order, timed sequences, delayed calls and singleton rules.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "support/Harness.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

// Points at the running test's log. It is null between tests, so callbacks fired while the harness
// is torn down, after TearDown, are dropped.
std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

struct Recorder : Component {
    std::string id = "r";
    void awake() override { note(id + ":awake"); }
    void onEnable() override { note(id + ":enable"); }
    void start() override { note(id + ":start"); }
    void fixedUpdate() override { note(id + ":fixed"); }
    void update() override { note(id + ":update"); }
    void lateUpdate() override { note(id + ":late"); }
    void onDisable() override { note(id + ":disable"); }
    void onDestroy() override { note(id + ":destroy"); }
};

struct CoreTest : ::testing::Test {
    std::vector<std::string> log;
    // The game's own scenes are left out, so a test sees just the scenes and objects it makes. The
    // options are filled in by a lambda because a member initialiser has to be one expression.
    test::Harness h{[] {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }()};
    void SetUp() override {
        gLog = &log;
        h.registerScene("Empty", [](engine::Scene&) {});
        h.loadScene("Empty");
    }
    void TearDown() override { gLog = nullptr; }
    engine::Scene& scene() { return h.engine().scenes().activeScene(); }
};

TEST_F(CoreTest, FrameOrderAndLifecycle) {
    auto& o = scene().createObject("a");
    auto& r = o.addComponent<Recorder>();
    // On an active object in a running scene, awake and enable happen inside addComponent; start
    // waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable"}));
    log.clear();
    h.frames(3);  // 4/60 s since the load hold three fixed steps of 0.02 s, one in each frame
    EXPECT_EQ(log, (std::vector<std::string>{"r:start", "r:fixed", "r:update", "r:late", "r:fixed", "r:update",
                                             "r:late", "r:fixed", "r:update", "r:late"}));
    log.clear();
    o.setActive(false);
    h.frame();
    o.setActive(true);
    // Destruction is put off to the frame, so the log still holds just the switch off and on. The
    // frame run while the object was inactive added nothing, and start is not repeated.
    engine::destroy(r);
    EXPECT_EQ(log, (std::vector<std::string>{"r:disable", "r:enable"}));
    h.frame();
    EXPECT_EQ(log.back(), "r:destroy");
}

TEST_F(CoreTest, BuildersSetFieldsBeforeComponentsWake) {
    struct Reads : Component {
        int value = 0;
        int seen = -1;
        void awake() override { seen = value; }
    };
    // The value is assigned after addComponent returns, yet awake reads 7: while a scene is being
    // built, waking waits until the builder has finished.
    h.registerScene("Built", [](engine::Scene& s) { s.createObject("x").addComponent<Reads>().value = 7; });
    h.loadScene("Built");
    EXPECT_EQ(h.component<Reads>("x")->seen, 7);

    // The same delay holds for a template, even when it is instantiated in a scene that is already
    // running.
    engine::Template tpl("clone", [](GameObject* parent) -> GameObject& {
        auto& o = engine::createGameObject("clone", parent);
        o.addComponent<Reads>().value = 3;
        return o;
    });
    GameObject& c = tpl.instantiate(engine::Vec3{1, 2, 3});
    EXPECT_EQ(c.getComponent<Reads>()->seen, 3);
    EXPECT_EQ(c.transform().position(), (engine::Vec3{1, 2, 3}));
}

TEST_F(CoreTest, WeakReferencesReadNullAfterDestroy) {
    auto& parent = scene().createObject("parent");
    auto& child = scene().createObject("child", &parent);
    Ref<GameObject> refChild(child);
    Ref<Recorder> refComp(child.addComponent<Recorder>());
    // Destroying the parent takes the child and the child's components with it, so both references
    // below go null together.
    engine::destroy(parent);
    EXPECT_TRUE(refChild);  // deferred destroy: still there during the frame
    h.frame();
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(h.find("child"), nullptr);

    auto& now = scene().createObject("now");
    Ref<GameObject> refNow(now);
    // The immediate form clears references without waiting for a frame.
    engine::destroyImmediate(now);
    EXPECT_FALSE(refNow);
}

#ifndef NDEBUG
// The engine's invariants stop a debug or test build at the fault, with what went wrong. A bare
// runtime, not a harness: the dying child must leave no temporary folder behind.
TEST(EngineInvariants, BrokenInvariantsStopWithAMessage) {
    // This style runs the test binary afresh for each death check instead of continuing in a bare
    // fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Runtime runtime;
    // Makes the runtime current for this thread until the end of the test; the calls below that
    // take no runtime rely on it.
    const engine::Runtime::Scope in(runtime);
    auto& gone = runtime.scenes().activeScene().createObject("gone");
    Ref<Recorder> dead(gone.addComponent<Recorder>());
    engine::destroyImmediate(gone);
    EXPECT_DEATH(dead->name(), "used through a reference after it was destroyed");
    // A thread of its own has no engine at work.
    EXPECT_DEATH(std::thread([] { engine::Runtime::current(); }).join(), "no engine is current");
}
#endif

TEST_F(CoreTest, FindByNameAndTagSkipsInactive) {
    auto& a = scene().createObject("unit");
    a.setTag("Player");
    EXPECT_EQ(GameObject::find("unit"), &a);
    EXPECT_EQ(GameObject::findWithTag("Player"), &a);
    a.setActive(false);
    // The global lookup passes over inactive objects, while the scene's own reaches them when its
    // second argument is true.
    EXPECT_EQ(GameObject::find("unit"), nullptr);
    EXPECT_EQ(scene().find("unit", true), &a);
}

struct Sequencer : Component {
    // Both fields stay negative until the sequence resumes, so a value below 0 means it hasn't.
    double resumedAt = -1;
    long long resumedFrame = -1;
    int steps = 0;
    engine::Task waitThenMark(double s) {
        co_await engine::wait(s);
        resumedAt = engine::Time::timeAsDouble();
        resumedFrame = engine::Time::frameCount();
    }
    engine::Task inner() {
        ++steps;
        co_await engine::nextFrame();
        ++steps;
    }
    // Counts how far the sequences got: 1 on entering inner, 2 after its frame's wait, 3 once
    // control is back here, and 4 only after a further second.
    engine::Task outer() {
        co_await inner();
        ++steps;
        co_await engine::wait(1.0);
        ++steps;
    }
};

TEST_F(CoreTest, WaitResumesOnFirstFrameAtOrAfterItsTime) {
    auto& s = scene().createObject("s").addComponent<Sequencer>();
    const double started = h.time();
    s.startCoroutine(s.waitThenMark(2.5));
    // Stops one frame short of the wait's end, so that the next single frame is the one that must
    // resume it.
    h.seconds(2.5 - 1.0 / 60.0);
    EXPECT_LT(s.resumedAt, 0) << "resumed early";
    h.frame();
    // The small allowance covers rounding in the summed frame times; the upper limit allows less
    // than one frame of lateness.
    EXPECT_GE(s.resumedAt - started, 2.5 - 1e-6);
    EXPECT_LT(s.resumedAt - started, 2.5 + 1.0 / 60.0);
}

TEST_F(CoreTest, NestedSequencesAndEndingWithTheirComponent) {
    auto& s = scene().createObject("s").addComponent<Sequencer>();
    s.startCoroutine(s.outer());
    EXPECT_EQ(s.steps, 1);  // runs at once up to its first wait
    h.frame();
    // One frame both finishes inner and carries on in outer up to its one-second wait, with no
    // extra frame lost on the return.
    EXPECT_EQ(s.steps, 3);
    Ref<Sequencer> ref(s);
    engine::destroy(s.gameObject());
    h.seconds(2);
    EXPECT_FALSE(ref);
    // The sequence is removed from the scheduler rather than left waiting for an owner that is
    // gone.
    EXPECT_EQ(h.engine().scheduler().runningSequences(), 0u);

    auto& d = scene().createObject("d").addComponent<Sequencer>();
    d.startCoroutine(d.waitThenMark(0.5));
    d.gameObject().setActive(false);  // deactivation ends sequences too
    h.seconds(1);
    EXPECT_LT(d.resumedAt, 0);
}

struct Caller : Component {
    int calls = 0;
    void awake() override {
        // Ties the name to a function, since C++ can't look up a method by its name. It is done in
        // awake, which runs inside addComponent, so the name is known before the test's first call
        // by name.
        bindInvokable("tick", [this] { ++calls; });
    }
};

TEST_F(CoreTest, DelayedCallsByNameCancelledFromAnotherComponent) {
    auto& a = scene().createObject("a").addComponent<Caller>();
    auto& b = scene().createObject("b").addComponent<Caller>();
    a.invokeRepeating("tick", 0.2, 0.05);
    b.invoke("tick", 2.0);
    EXPECT_TRUE(a.isInvoking("tick"));
    // The first call comes at 0.2 s and twelve more follow, 0.05 s apart, up to 0.8 s: 13 in all.
    // The extra millisecond keeps rounding from losing the last.
    h.seconds(0.2 + 12 * 0.05 + 1e-3);
    EXPECT_EQ(a.calls, 13);
    b.cancelInvoke();  // b's own calls only
    EXPECT_TRUE(a.isInvoking("tick"));
    a.cancelInvoke("tick");  // by name, as another component would call it
    EXPECT_FALSE(a.isInvoking("tick"));
    const int before = a.calls;
    h.seconds(1);
    EXPECT_EQ(a.calls, before);
    EXPECT_EQ(b.calls, 0);
}

struct Newest : Component {
    static inline engine::InstanceSlot<Newest> Instance;
    // The latest to wake takes the slot, and the object of the previous holder is destroyed.
    void awake() override { engine::registerNewest(Instance, *this); }
};
struct First : Component {
    static inline engine::InstanceSlot<First> Instance;
    bool registered = false;
    // Here the earliest keeps the slot, and the result tells a component whether it was the one to
    // get it.
    void awake() override { registered = engine::registerFirst(Instance, *this); }
};

TEST_F(CoreTest, SingletonRules) {
    auto& n1 = scene().createObject("n1");
    n1.addComponent<Newest>();
    Ref<GameObject> old(n1);
    auto& n2 = scene().createObject("n2");
    auto& newer = n2.addComponent<Newest>();
    EXPECT_FALSE(old) << "the older object is destroyed at once";
    EXPECT_EQ(Newest::Instance.get(), &newer);

    auto& f1 = scene().createObject("f1");
    auto& first = f1.addComponent<First>();
    auto& f2 = scene().createObject("f2");
    // The reference has to be taken first: adding the component destroys f2 during the call, after
    // which f2 itself must not be used.
    Ref<GameObject> copy(f2);
    f2.addComponent<First>();
    EXPECT_FALSE(copy) << "a later copy destroys its own object";
    EXPECT_EQ(First::Instance.get(), &first);
    EXPECT_TRUE(first.registered);
}

TEST_F(CoreTest, ObjectsKeptAcrossSceneLoads) {
    auto& keep = scene().createObject("keep");
    engine::dontDestroyOnLoad(keep);
    scene().createObject("gone");
    h.registerScene("Next", [](engine::Scene& s) { s.createObject("fresh"); });
    h.engine().scenes().loadScene("Next");
    // Asking for a scene changes nothing yet, so code that runs later in the same frame can still
    // use the old objects.
    EXPECT_NE(h.find("gone"), nullptr);  // the load happens at the next frame
    h.frame();
    EXPECT_EQ(h.activeScene(), "Next");
    EXPECT_NE(h.find("keep"), nullptr);
    EXPECT_NE(h.find("fresh"), nullptr);
    EXPECT_EQ(h.find("gone"), nullptr);
    // The clock restarts in the frame that performs the load, so it reads 0 there and one frame's
    // length after the next.
    EXPECT_FLOAT_EQ(engine::Time::timeSinceLevelLoad(), 0.0f);
    h.frame();
    EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 1.0 / 60.0, 1e-6);
}

TEST_F(CoreTest, BackgroundLoadReportsProgressThenActivates) {
    h.registerScene("Next", [](engine::Scene&) {});
    auto op = h.engine().scenes().loadSceneAsync("Next");
    // With activation held back, progress may rise to 0.9 but no further; the last tenth stands
    // for the switch itself, which comes one frame after permission is given.
    op->allowSceneActivation = false;
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        h.frame();
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    h.frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(h.activeScene(), "Next");
    // An unknown scene still returns an operation that can be asked for its progress, which stays
    // at 0.
    EXPECT_FALSE(h.engine().scenes().loadSceneAsync("Missing")->progress() > 0);
}

TEST(RandomTest, SeededDrawsRepeatAndRespectBounds) {
    engine::Runtime runtime;
    const engine::Runtime::Scope in(runtime);
    engine::Random::seed(42);
    std::vector<int> first;
    first.reserve(50);
    // For whole numbers the upper bound is left out, so these draws run from 0 to 8.
    for (int i = 0; i < 50; ++i) first.push_back(engine::Random::range(0, 9));
    // Seeding again with the same number must replay the same draws in the same order.
    engine::Random::seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::range(0, 9), first[static_cast<std::size_t>(i)]);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::range(1, 4);
        EXPECT_TRUE(v >= 1 && v < 4);
        const float f = engine::Random::range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
        // Bounds alone would also pass if the top value were out of reach, so this notes whether
        // 3, the largest allowed, ever comes up in the 2000 draws.
        sawTop |= v == 3;
    }
    EXPECT_TRUE(sawTop);
    // An empty range returns its lower bound instead of failing.
    EXPECT_EQ(engine::Random::range(5, 5), 5);
}

}  // namespace
