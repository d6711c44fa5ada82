// The home's decoration: the pools behind the clouds, the offscreen rule, the small battle, the
// touch relay of two home buttons, the blinking text and the density label.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "support/Harness.h"
#include "ui/DestroyOffscreen.h"
#include "ui/ObjectPool.h"
#include "ui/ObjectUtil.h"
#include "ui/RecycleObject.h"
#include "ui/Spawner.h"
#include "ui/animtankhome.h"
#include "ui/dialogs/DialogRanks.h"
#include "ui/fuckTouchForS6.h"
#include "ui/testDPI.h"
#include "ui/textblink.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Counts what the pool tells a recycled object's components.
class RecycleCounter : public engine::Component, public IRecyle {
public:
    // The first take from a pool counts as one restart, so an object retired and taken again
    // stands at two restarts and one shutdown.
    int restarts = 0, shutdowns = 0;
    void Restart() override { ++restarts; }
    void Shutdown() override { ++shutdowns; }
};

// Counts how often its object was shown.
class ShowCounter : public engine::Component {
public:
    // The tests compare exact counts. Effects are hidden again while their scene is built, and
    // that must not count: the first shot is expected to bring this to 1.
    int shown = 0;
    void onEnable() override { ++shown; }
};

// RecycleObject is what makes the pool keep the object instead of destroying it. The pool is found
// by the template's name, so two templates built with the same name share one. A zero velocity
// adds no body at all, which gives a cloud that stands still.
engine::Template pooled(const std::string& name, engine::Vec2 velocity = {0, 0}) {
    return engine::Template(name, [name, velocity](GameObject* parent) -> GameObject& {
        GameObject& made = engine::createGameObject(name, parent);
        made.addComponent<RecycleCounter>();
        if (!(velocity == engine::Vec2{0, 0})) made.addComponent<engine::Rigidbody2D>().setVelocity(velocity);
        made.addComponent<DestroyOffscreen>();
        made.addComponent<RecycleObject>();
        return made;
    });
}

// This one carries no RecycleObject, so its instances are created and destroyed without a pool.
engine::Template plain(const std::string& name) {
    return engine::Template(
        name, [name](GameObject* parent) -> GameObject& { return engine::createGameObject(name, parent); });
}

void addCamera(engine::Scene& s) {
    GameObject& camera = s.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
}

struct HomePoolTest : ::testing::Test {
    test::Harness h{test::withoutGameScenes()};

    void SetUp() override {
        // Two scenes are registered so that a test can leave one for the other and see what
        // becomes of the pools.
        for (const char* name : {"First", "Second"}) h.registerScene(name, [](engine::Scene& s) { addCamera(s); });
        ASSERT_TRUE(h.loadScene("First"));
    }

    // The pool map outlives a scene while the pools in it do not. An absent name and an entry
    // whose pool is gone therefore both give nullptr. Using find() also keeps the lookup from
    // adding an entry.
    static ObjectPool* poolOf(const std::string& name) {
        auto found = ObjectUtil::pools->find(name);
        return found == ObjectUtil::pools->end() ? nullptr : found->second.get();
    }
};

TEST_F(HomePoolTest, TheLastInactiveInstanceIsReusedAndEveryInactiveOneMoved) {
    const engine::Template puff = pooled("puff");
    std::vector<GameObject*> made;
    made.reserve(4);
    for (int i = 0; i < 4; ++i) made.push_back(&ObjectUtil::Instantiate(puff, {static_cast<float>(i), 0, 0}));
    ASSERT_NE(poolOf("puff"), nullptr);
    EXPECT_EQ(poolOf("puff")->poolInstances.size(), 4u);
    EXPECT_EQ(made[0]->parent(), &poolOf("puff")->gameObject());
    // Instances 0, 1 and 2 are retired and 3 stays active. The next spawn takes 2, the last
    // inactive one in the list, yet 0 and 1 are moved to x 40 along with it.
    for (int i : {0, 1, 2}) ObjectUtil::Destroy(*made[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(made[1]->activeSelf());
    EXPECT_EQ(made[1]->getComponent<RecycleCounter>()->shutdowns, 1);

    GameObject& next = ObjectUtil::Instantiate(puff, {40, 7, 3});
    EXPECT_EQ(&next, made[2]);
    EXPECT_TRUE(next.activeSelf());
    // One restart came from the first take and one from this reuse.
    EXPECT_EQ(next.getComponent<RecycleCounter>()->restarts, 2);
    for (int i : {0, 1, 2}) EXPECT_EQ(made[static_cast<std::size_t>(i)]->transform().position().x, 40);
    EXPECT_EQ(made[0]->transform().position().y, next.transform().position().y);
    EXPECT_EQ(made[3]->transform().position().x, 3) << "an active instance stays where it is";
    EXPECT_EQ(poolOf("puff")->poolInstances.size(), 4u);
}

TEST_F(HomePoolTest, PlacesAtTheGivenXAWholeYFromMinus25To0AndZMinus1) {
    const engine::Template puff = pooled("puff");
    std::set<float> ys;
    // Each object is retired before the next spawn, so one instance is enough. With 26 possible
    // heights drawn evenly, 400 draws miss one of them about four times in a million runs. The y
    // of 100 and z of 9 passed in must have no effect.
    for (int i = 0; i < 400; ++i) {
        GameObject& o = ObjectUtil::Instantiate(puff, {12.5f, 100, 9});
        const Vec3 p = o.transform().position();
        EXPECT_EQ(p.x, 12.5f);
        EXPECT_EQ(p.z, -1.0f);
        ys.insert(p.y);
        ObjectUtil::Destroy(o);
    }
    EXPECT_EQ(ys.size(), 26u);
    EXPECT_EQ(*ys.begin(), -25.0f);
    EXPECT_EQ(*ys.rbegin(), 0.0f);
    EXPECT_EQ(poolOf("puff")->poolInstances.size(), 1u) << "one object serves every spawn";
}

TEST_F(HomePoolTest, ATemplateWithoutRecycleObjectIsCopiedAndDestroyed) {
    const engine::Template rock = plain("rock");
    GameObject& a = ObjectUtil::Instantiate(rock, {1, 0, 0});
    GameObject& b = ObjectUtil::Instantiate(rock, {2, 0, 0});
    EXPECT_NE(&a, &b);
    EXPECT_EQ(poolOf("rock"), nullptr);
    engine::Ref<GameObject> gone(&a);
    ObjectUtil::Destroy(a);
    // The destruction takes effect by the end of a frame, after which the reference reads as
    // empty.
    h.frame();
    EXPECT_FALSE(gone);
}

TEST_F(HomePoolTest, APoolLeftByAnEarlierSceneIsRebuiltInTheNewOne) {
    const engine::Template puff = pooled("puff");
    engine::Ref<GameObject> old(&ObjectUtil::Instantiate(puff, {0, 0, 0}));
    ObjectUtil::Destroy(*old);
    ASSERT_TRUE(h.loadScene("Second"));
    EXPECT_FALSE(old);
    EXPECT_EQ(poolOf("puff"), nullptr) << "the stale entry reads as absent";

    GameObject& fresh = ObjectUtil::Instantiate(puff, {5, 0, 0});
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_EQ(fresh.scene().name(), "Second");
    ASSERT_NE(poolOf("puff"), nullptr);
    EXPECT_EQ(poolOf("puff")->gameObject().name(), "puffObjectPool");
    ObjectUtil::Destroy(fresh);
    // Retiring the object merely deactivates it, so its address still stands for a live object and
    // can be compared with the next spawn.
    EXPECT_EQ(&ObjectUtil::Instantiate(puff, {6, 0, 0}), &fresh) << "the new pool serves the next spawn";
}

TEST_F(HomePoolTest, ACopyTakenWhileItsSceneIsBuiltIsRestartedLikeAnyOther) {
    GameObject* early = nullptr;
    // The spawn happens inside the scene's builder, before loading has finished. The single
    // restart expected below rules out both a missed call and a second one once the scene starts.
    h.registerScene("Built", [&](engine::Scene& s) {
        addCamera(s);
        early = &ObjectUtil::Instantiate(pooled("early"), {0, 0, 0});
    });
    ASSERT_TRUE(h.loadScene("Built"));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->getComponent<RecycleCounter>()->restarts, 1);
}

// A cloud's fate by where it stands and where it goes, at 1920 x 1080 (limit 71.1 units).
struct OffscreenCase {
    // The name also names the cloud's pool, so the cases do not share instances and a respawn can
    // be traced to its own cloud.
    const char* name;
    float x, vx;
    bool retired;
};

TEST_F(HomePoolTest, ACloudIsRetiredOnlyWhenLeavingInItsDirectionOfTravel) {
    const OffscreenCase cases[] = {
        {"rightward", 65, 20, true},        {"leftward", -65, -20, true},        {"stillBeyond", 90, 0, false},
        {"stillBeyondLeft", -90, 0, false}, {"comingInFromLeft", -90, 5, false}, {"comingInFromRight", 90, -5, false},
    };
    std::vector<GameObject*> clouds;
    std::vector<int> callbacks(std::size(cases), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // In two seconds the cloud from 65 at speed 20 would reach 105, past the limit of 71.1,
        // and is retired. The one from -90 at speed 5 gets to -80: still beyond the limit but
        // heading inward, so it stays. Standing still beyond the limit does not retire a cloud
        // either.
        GameObject& cloud = ObjectUtil::Instantiate(pooled(cases[i].name, {cases[i].vx, 0}), {cases[i].x, 0, 0});
        cloud.getComponent<DestroyOffscreen>()->DestroyCallback.addListener([&callbacks, i] { ++callbacks[i]; });
        clouds.push_back(&cloud);
    }
    h.seconds(2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The height of 1080 pixels over 160 gives 6.75 pixels to a unit, so the width is 284.4
        // units, and a quarter of that is 71.1.
        EXPECT_NEAR(clouds[i]->getComponent<DestroyOffscreen>()->offscreenX, 1920.0f / (1080.0f / 160.0f) * 0.25f,
                    1e-3);
        EXPECT_EQ(clouds[i]->activeSelf(), !cases[i].retired);
        EXPECT_EQ(callbacks[i], cases[i].retired ? 1 : 0);
        if (cases[i].retired) {
            EXPECT_EQ(&ObjectUtil::Instantiate(pooled(cases[i].name, {cases[i].vx, 0}), {0, 0, 0}), clouds[i])
                << "the next spawn takes the retired cloud again";
        }
    }
}

TEST(HomeClouds, ThePoolsKeepServingTheSameFewCloudsOverManySpawns) {
    test::Harness h;
    ASSERT_TRUE(h.loadScene("MainMenu"));
    const char* templates[] = {"deco_cloud_far", "deco_cloud", "deco_cloud_near"};
    std::map<const GameObject*, bool> wasActive;
    std::set<std::string> looks;
    int reuses = 0;
    // The loop covers 240 seconds of the real home scene, looking at the pools every half second.
    for (int step = 0; step < 480; ++step) {
        h.seconds(0.5);
        for (const char* name : templates) {
            auto found = ObjectUtil::pools->find(name);
            if (found == ObjectUtil::pools->end() || !found->second) continue;
            for (const auto& instance : found->second->poolInstances) {
                const GameObject* o = &instance->gameObject();
                const bool active = o->activeSelf();
                // A reuse is an instance seen inactive at the last look and active now. The test
                // with count() comes before the index, which would otherwise add the object, so a
                // first sighting is not counted.
                if (active && wasActive.count(o) && !wasActive[o]) ++reuses;
                if (active) looks.insert(o->getComponent<engine::SpriteRenderer>()->sprite.name);
                wasActive[o] = active;
            }
        }
    }
    EXPECT_GE(reuses, 10);
    EXPECT_EQ(looks, (std::set<std::string>{"deco_cloud_1", "deco_cloud_2", "deco_cloud_3"}))
        << "each reuse draws a look";
    EXPECT_LE(wasActive.size(), 24u) << "the clouds in the sky at once, not one per spawn";
}

TEST_F(HomePoolTest, TheSpawnerWaitsItsDelayFirstThenDrawsEachWaitFromItsRange) {
    h.registerScene("Sky", [](engine::Scene& s) {
        addCamera(s);
        auto& spawner = s.createObject("CloudSpawner").addComponent<Spawner>();
        // These clouds have no velocity and are never retired, so the size of the pool equals the
        // number of spawns.
        spawner.cloudTemplates = {pooled("cloud")};
        spawner.delayRange = {1, 1.5f};
    });
    ASSERT_TRUE(h.loadScene("Sky"));
    auto spawned = [] {
        ObjectPool* pool = poolOf("cloud");
        return pool ? pool->poolInstances.size() : 0u;
    };
    h.seconds(1.9);
    EXPECT_EQ(spawned(), 0u) << "the configured 2 s come first";
    h.seconds(0.2);
    EXPECT_EQ(spawned(), 1u);
    h.seconds(10);
    // The first cloud came at 2 s and about 10.1 s have passed since. Waits of 1.5 s allow 6 more
    // and waits of 1 s allow 10 more, hence the bounds of 7 and 11.
    EXPECT_GE(spawned(), 7u);
    EXPECT_LE(spawned(), 11u);
    const Spawner* spawner = h.component<Spawner>("CloudSpawner");
    EXPECT_GE(spawner->delay, 1.0f);
    EXPECT_LE(spawner->delay, 1.5f);

    h.get("CloudSpawner").getComponent<Spawner>()->active = false;
    const std::size_t before = spawned();
    // With waits of at most 1.5 s, five seconds would bring at least three clouds if the spawner
    // were still running.
    h.seconds(5);
    EXPECT_EQ(spawned(), before) << "an inactive spawner sends nothing";
}

// The backdrop and the small battle for windows of every shape.
TEST(HomeBackdrop, CoversEveryWindowAndKeepsTheBattleLowAndInSight) {
    test::Harness h;
    ASSERT_TRUE(h.loadScene("MainMenu"));
    const engine::Vec2 shapes[] = {{1920, 1080}, {480, 480}, {720, 1280}, {1080, 2400}, {3840, 1080}, {3840, 2160}};
    for (const engine::Vec2 shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y));
        h.backend().setScreenSize(shape);
        // The frames after the resize let the scene adapt before anything is measured.
        h.frames(2);
        const engine::Camera* camera = h.component<engine::Camera>("Main Camera");
        const Vec3 at = camera->transform().position();
        // The orthographic size is half the visible height, and the width follows from the
        // window's shape. The view rectangle is in world units with y growing upward, so view.y is
        // its lower edge.
        const float halfH = camera->orthographicSize, halfW = halfH * shape.x / shape.y;
        const engine::Rect view{at.x - halfW, at.y - halfH, 2 * halfW, 2 * halfH};
        const engine::Rect sky = h.component<engine::SpriteRenderer>("Sky")->worldBounds();
        EXPECT_TRUE(sky.x <= view.x && sky.y <= view.y && sky.x + sky.w >= view.x + view.w &&
                    sky.y + sky.h >= view.y + view.h);
        const engine::Rect ground = h.component<engine::SpriteRenderer>("Ground")->worldBounds();
        // The ground has to reach the left, right and lower edges. Its top is left free, as the
        // sky covers the whole view.
        EXPECT_TRUE(ground.x <= view.x && ground.x + ground.w >= view.x + view.w && ground.y <= view.y);
        const engine::Rect cannon = h.component<engine::SpriteRenderer>("CannonBody")->worldBounds();
        const engine::Rect tank = h.component<engine::SpriteRenderer>("TankBody")->worldBounds();
        EXPECT_GE(cannon.x, view.x);
        EXPECT_LE(tank.x + tank.w, view.x + view.w);
        EXPECT_LT(cannon.x + cannon.w, tank.x) << "the guns stand apart";
        // A portrait window keeps the guns in the lowest third, any other in the lowest 40
        // percent. The square 480 x 480 belongs to the second group.
        const float lowerShare = shape.y > shape.x ? 1.0f / 3 : 0.4f;
        EXPECT_LE(std::max(cannon.y + cannon.h, tank.y + tank.h), view.y + lowerShare * view.h);
        EXPECT_LE(h.get("CloudSpawner").transform().position().x, view.x) << "clouds come from out of sight";
        // Clouds live in the upper half, y -25 to 0.
        EXPECT_GE(-25.0f, view.y + view.h / 2 - 4);
        EXPECT_LE(0.0f, view.y + view.h);
        for (const auto& [name, pool] : *ObjectUtil::pools) {
            if (!pool) continue;
            for (const auto& cloud : pool->poolInstances) {
                if (!cloud->gameObject().activeSelf()) continue;  // a retired one measures again when taken
                // The home camera shows 0.8 of the scale used in the pool tests. At 720 x 1280
                // there are 6.4 pixels to a unit, so the width is 112.5 units and the limit 28.1.
                EXPECT_NEAR(cloud->getComponent<DestroyOffscreen>()->offscreenX,
                            shape.x / (shape.y / 160.0f * 0.8f) * 0.25f, 1e-2)
                    << "the limit follows the window's shape";
            }
        }
    }
}

// The small battle's gun effects and ground explosions, on a stage of its own.
struct HomeBattleTest : ::testing::Test {
    test::Harness h{test::withoutGameScenes()};
    animtankhome* battle = nullptr;
    GameObject *tankFire = nullptr, *cannonFire = nullptr, *blast = nullptr;
    engine::Animator *cannon = nullptr, *tank = nullptr;
    std::vector<Vec3> mines{{-3, -50, 5}, {4, -52, 5}};
    // build() reads this while the scene loads, so a test must set it before loadScene(). SetUp()
    // registers the scene without loading it for that reason.
    bool cannonOnly = false;

    void SetUp() override {
        h.registerScene("Battle", [this](engine::Scene& s) { build(s); });
    }

    GameObject& effect(engine::Scene& s, const char* name) {
        GameObject& o = s.createObject(name);
        o.addComponent<ShowCounter>();
        o.setActive(false);
        return o;
    }
    // The animator starts disabled, so finding it enabled later shows that its gun has fired.
    engine::Animator& gun(engine::Scene& s, const char* name) {
        auto& animator = s.createObject(name).addComponent<engine::Animator>();
        animator.addState(animtankhome::kFireState, {engine::TweenKind::SlideInLeft, 0.35f, false, 0.7f});
        animator.setEnabled(false);
        return animator;
    }
    void build(engine::Scene& s) {
        addCamera(s);
        battle = &s.createObject("HomeBattle").addComponent<animtankhome>();
        tankFire = &effect(s, "TankFire");
        cannonFire = &effect(s, "CannonFire");
        blast = &effect(s, "GroundExplosion");
        cannon = &gun(s, "CannonBody");
        tank = &gun(s, "TankBody");
        battle->c_Animator = cannon;
        battle->t_Animator = tank;
        // The position in this list decides which gun recoils: index 0 is the tank's effect and
        // index 1 the cannon's. The order must be kept when effects are added.
        battle->explosionFire = {tankFire};
        if (cannonOnly) {
            tankFire->setActive(true);  // always showing: only the cannon can fire
            battle->explosionFire.emplace_back(cannonFire);
        }
        battle->explosionLand = blast;
        for (const Vec3& at : mines) {
            GameObject& mine = s.createObject("LandMine");
            mine.transform().setPosition(at);
            battle->LandMines.emplace_back(mine);
        }
    }
    int shown(GameObject* o) { return o->getComponent<ShowCounter>()->shown; }
};

// Shots are due at 1, 3, 5 and 7 s. The first shows the effect, the next two find it busy and do
// nothing, and the one at 7 s fires again. A skipped shot does not prolong the showing either,
// since the effect is gone by 6.9 s.
TEST_F(HomeBattleTest, AMuzzleEffectStillShowingFiresNothing) {
    ASSERT_TRUE(h.loadScene("Battle"));
    h.seconds(1.05);
    EXPECT_TRUE(tankFire->activeSelf());
    EXPECT_TRUE(tank->enabled());
    EXPECT_EQ(tank->currentState(), animtankhome::kFireState);
    h.seconds(3.85);  // 4.9 s: the shot at 3 s found it showing
    EXPECT_EQ(shown(tankFire), 1);
    EXPECT_TRUE(tankFire->activeSelf());
    h.seconds(2);  // 6.9 s: hidden 4 s after it fired, and the shot at 5 s found it still showing
    EXPECT_FALSE(tankFire->activeSelf());
    EXPECT_EQ(shown(tankFire), 1);
    h.seconds(0.2);
    EXPECT_EQ(shown(tankFire), 2);
    EXPECT_FALSE(cannon->enabled()) << "only the effect at index 1 is the cannon's";
}

TEST_F(HomeBattleTest, TheEffectAtIndexOneKicksTheCannon) {
    cannonOnly = true;
    ASSERT_TRUE(h.loadScene("Battle"));
    // The shot that picks the cannon's effect has no fixed time here, as picks of the busy tank
    // effect are wasted, so the test waits for the result instead of a set moment.
    ASSERT_TRUE(h.runUntil([&] { return cannonFire->activeSelf(); }, 30));
    EXPECT_TRUE(cannon->enabled());
    EXPECT_TRUE(cannon->isPlaying());
    EXPECT_FALSE(tank->enabled());
    EXPECT_EQ(shown(tankFire), 1) << "the tank's effect, still showing, never fired";
}

TEST_F(HomeBattleTest, GroundExplosionsGoOffAtMineSpotsOnTheGroundPlane) {
    ASSERT_TRUE(h.loadScene("Battle"));
    h.seconds(1.9);
    EXPECT_FALSE(blast->activeSelf());
    h.seconds(0.2);
    ASSERT_TRUE(blast->activeSelf());
    const Vec3 at = blast->transform().position();
    // Both coordinates must match the same mine, so a mixture of two spots fails. The mines lie at
    // z 5, yet the explosion is expected on plane 0.
    EXPECT_TRUE(std::any_of(mines.begin(), mines.end(), [&](Vec3 m) { return m.x == at.x && m.y == at.y; }));
    EXPECT_EQ(at.z, 0);
    // The explosion that began at about 2 s is hidden again by 4.1 s.
    h.seconds(2);
    EXPECT_FALSE(blast->activeSelf());
    h.seconds(1.5);  // 5.6 s: the next one at 5.5 s
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(shown(blast), 2);
}

// A rank button with the touch relay, and the rank dialog it opens.
struct HomeRelayTest : ::testing::Test {
    test::Harness h{test::withoutGameScenes()};
    DialogRanks* ranks = nullptr;

    void SetUp() override {
        h.registerScene("Relay", [this](engine::Scene& s) {
            addCamera(s);
            auto& canvas = kit::canvas("Canvas", 0);
            kit::image(canvas, "BoutonRank", {{0.5f, 0.5f}, {0, 0}, {300, 120}}, "")
                .gameObject()
                .addComponent<fuckTouchForS6>()
                .whatToCall = "seeRank";
            // This image sits 300 lower than the button and both are 120 high, so they do not
            // overlap and a lift here cannot land on the button.
            kit::image(canvas, "Elsewhere", {{0.5f, 0.5f}, {0, -300}, {300, 120}}, "");
            auto& dialog = s.createObject("DialogRanks");
            ranks = &dialog.addComponent<DialogRanks>();
            ranks->DialogBox = &kit::fullScreen(canvas, "RanksBox");
            // The box starts hidden, so a visible dialog can come from the relay alone. The
            // component sits on a separate object and stays active while its box is hidden.
            ranks->DialogBox->setActive(false);
        });
        ASSERT_TRUE(h.loadScene("Relay"));
    }

    void lift(const char* on, int finger) {
        h.press(on, finger);
        h.release(finger);
    }
};

TEST_F(HomeRelayTest, AFingerLiftedOverTheButtonActsOnceWithinAFifthOfASecond) {
    for (int finger : {0, 1}) {
        SCOPED_TRACE(finger == 0 ? "mouse" : "touch");
        lift("BoutonRank", finger);
        EXPECT_TRUE(ranks->isVisible());
        // Closing the dialog between taps means that, if it is visible after the second one, that
        // tap opened it.
        ranks->Close();
        lift("BoutonRank", finger);
        EXPECT_FALSE(ranks->isVisible()) << "a second tap within 0.2 s is ignored";
        h.seconds(0.25);
        lift("BoutonRank", finger);
        EXPECT_TRUE(ranks->isVisible());
        ranks->Close();
        // This last pause lets the 0.2 s run out, so the next finger's first tap is not swallowed
        // as a repeat.
        h.seconds(0.25);
    }
}

TEST_F(HomeRelayTest, AFingerSlidOffTheButtonBeforeLiftingDoesNothing) {
    // The press begins on the button and ends elsewhere: where the finger lifts decides, not where
    // it went down.
    h.press("BoutonRank", 1);
    h.moveScreen(h.screenPointOf(h.get("Elsewhere")), 1);
    h.release(1);
    EXPECT_FALSE(ranks->isVisible());
    lift("Elsewhere", 1);
    EXPECT_FALSE(ranks->isVisible());
}

TEST(HomeHelpers, ABlinkSweepTakesItsDurationEachWay) {
    test::Harness h{test::withoutGameScenes()};
    textblink* blink = nullptr;
    engine::Text* label = nullptr;
    h.registerScene("Blink", [&](engine::Scene& s) {
        auto& canvas = kit::canvas("Canvas", 0);
        label = &kit::label(canvas, "New", {}, "New!", 40);
        blink = &label->gameObject().addComponent<textblink>();
        blink->thetext = label;
        blink->duration = 2;
        // Two components share the label: this one writes its text, while the blink changes its
        // colour.
        s.createObject("dpi").addComponent<testDPI>().label = label;
    });
    ASSERT_TRUE(h.loadScene("Blink"));
    EXPECT_EQ(label->text, "PPI: 96") << "the headless screen's density";
    EXPECT_EQ(blink->lerpedColor, engine::Color::black());
    // Halfway through the 2 s sweep from black to red, t is 0.5 and red is about 128. The flag
    // turns over at the end of each sweep, so a full cycle takes 4 s. The tolerances absorb the
    // length of a frame.
    h.seconds(1);
    EXPECT_NEAR(blink->t, 0.5f, 0.02f);
    EXPECT_NEAR(label->color.r, 128, 5);
    EXPECT_FALSE(blink->flag);
    h.seconds(1);
    EXPECT_TRUE(blink->flag) << "red reached after 2 s";
    EXPECT_NEAR(label->color.r, 255, 5);
    h.seconds(1);
    EXPECT_NEAR(blink->t, 0.5f, 0.03f);
    h.seconds(1);
    EXPECT_FALSE(blink->flag) << "and back to black 2 s later";
}

}  // namespace
