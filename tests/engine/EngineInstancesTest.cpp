// Two engines in one process: each has its own clock, chance, preferences, scenes and singletons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/plateau.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "support/Harness.h"

namespace {

using engine::Component;

struct Counter : Component {
    static inline engine::InstanceSlot<Counter> Instance;
    int updates = 0;
    std::vector<int> draws;
    void awake() override { engine::registerNewest(Instance, *this); }
    void update() override {
        ++updates;
        draws.push_back(engine::Random::range(0, 1000000));
    }
};

test::HarnessOptions withSeed(std::uint32_t seed) {
    test::HarnessOptions o;
    o.seed = seed;
    o.registerGameScenes = false;
    return o;
}

void addCounterScene(test::Harness& h) {
    h.registerScene("Counting", [](engine::Scene& scene) { scene.createObject("counter").addComponent<Counter>(); });
    ASSERT_TRUE(h.loadScene("Counting"));
}

Counter* counterOf(test::Harness& h) {
    const auto in = h.enter();
    return Counter::Instance.get();
}

TEST(EngineInstances, TwoHarnessesKeepTheirOwnClockChancePrefsScenesAndSingletons) {
    test::Harness a(withSeed(7));
    test::Harness b(withSeed(7));
    addCounterScene(a);
    addCounterScene(b);

    Counter* ca = counterOf(a);
    Counter* cb = counterOf(b);
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca, cb) << "each engine has its own Instance";

    // Interleaved frames: neither engine's clock nor draws move while the other one runs.
    for (int i = 0; i < 30; ++i) {
        a.frame();
        if (i % 3 == 0) b.frame();
    }
    EXPECT_EQ(ca->updates, 31);
    EXPECT_EQ(cb->updates, 11);
    EXPECT_NEAR(a.time(), 31.0 / 60.0, 1e-9);
    EXPECT_NEAR(b.time(), 11.0 / 60.0, 1e-9);
    // Same seed, same draws in the same order, however the frames interleave.
    ASSERT_GE(ca->draws.size(), cb->draws.size());
    EXPECT_TRUE(std::equal(cb->draws.begin(), cb->draws.end(), ca->draws.begin()));
    {
        const auto in = b.enter();
        EXPECT_NEAR(engine::Time::timeAsDouble(), 11.0 / 60.0, 1e-9);
    }

    a.prefs().setInt("only-in-a", 1);
    EXPECT_FALSE(b.hasPref("only-in-a"));
    EXPECT_NE(a.dataDir(), b.dataDir());

    // Loading another scene in one engine leaves the other's scene and Instance alone.
    a.registerScene("Other", [](engine::Scene&) {});
    ASSERT_TRUE(a.loadScene("Other"));
    EXPECT_EQ(a.activeScene(), "Other");
    EXPECT_EQ(b.activeScene(), "Counting");
    EXPECT_EQ(counterOf(a), nullptr);
    EXPECT_EQ(counterOf(b), cb);
}

TEST(EngineInstances, TwoBattlesRunSideBySide) {
    test::HarnessOptions o;
    test::Harness a(o);
    test::Harness b(o);
    ASSERT_TRUE(a.loadScene("SoloGame"));
    ASSERT_TRUE(b.loadScene("SoloGame"));
    plateau* pa = nullptr;
    plateau* pb = nullptr;
    {
        const auto in = a.enter();
        pa = plateau::Instance.get();
    }
    {
        const auto in = b.enter();
        pb = plateau::Instance.get();
    }
    ASSERT_TRUE(pa && pb);
    EXPECT_NE(pa, pb) << "a second battle scene in another engine must not replace the first";
    a.seconds(1);
    b.seconds(1);
    EXPECT_TRUE(a.find("R1C1") && b.find("K9Q9"));
}

// Destroying the newest engine hands "current" back to the one still alive.
TEST(EngineInstances, TheSurvivingEngineStaysCurrent) {
    test::Harness a(withSeed(1));
    {
        test::Harness b(withSeed(2));
        EXPECT_EQ(&engine::Engine::current(), &b.engine());
    }
    EXPECT_EQ(&engine::Engine::current(), &a.engine());
}

}  // namespace
