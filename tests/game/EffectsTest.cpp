// The flight of a shell, its landing on the cell, the camera shake and the card movers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/CameraShake.h"
#include "battle/ExplosionAnimation.h"
#include "battle/GamePlateauManager.h"
#include "battle/MissileController.h"
#include "battle/Projectile.h"
#include "battle/SmokePuff.h"
#include "battle/droneposition.h"
#include "battle/kwCase.h"
#include "battle/megabomb.h"
#include "battle/sharedData.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/Harness.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

// A template whose clone is a named sprite object, dressed with the components of its kind.
engine::Template spriteTemplate(const std::string& name, const std::string& sprite,
                                const std::function<void(GameObject&)>& dress = {}) {
    // The inner function captures copies, since the template is kept in the manager and used long
    // after this call has returned. The dressing runs last, when the renderer and its sprite are
    // already there, and an empty one is skipped.
    return engine::Template(name, [name, sprite, dress](GameObject* parent) -> GameObject& {
        GameObject& made = engine::createGameObject(name, parent);
        made.addComponent<engine::SpriteRenderer>().setSprite(sprite);
        if (dress) dress(made);
        return made;
    });
}

engine::Template explosionTemplate(const std::string& name, const std::string& stem) {
    // The clone starts on the first frame of its series, such as "explosion_1", and gets the stem
    // so that the animation can name the frames that follow.
    return spriteTemplate(name, stem + "_1",
                          [stem](GameObject& o) { o.addComponent<ExplosionAnimation>().spriteStem = stem; });
}

constexpr Vec3 kCamRest{21, 12, -10};
constexpr Vec3 kCellPos{21, 12, 4.5f};

// A second-board cell under fire, the manager with its effect templates, a launch point and a
// shaking camera: what a shot needs from its launch to its landing.
struct EffectsTest : ::testing::Test {
    test::Harness h{test::withoutGameScenes()};
    GamePlateauManager* manager = nullptr;
    GameObject* cell = nullptr;
    GameObject* depart = nullptr;
    GameObject* camera = nullptr;

    void SetUp() override {
        // Registering just stores the builder; loading the scene runs it. The pointers of the
        // fixture are therefore null until the load has succeeded, which the ASSERT makes sure of.
        h.registerScene("Effects", [this](engine::Scene& s) { build(s); });
        ASSERT_TRUE(h.loadScene("Effects"));
    }

    void build(engine::Scene& s) {
        camera = &s.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        camera->transform().setPosition(kCamRest);

        GameObject& board = s.createObject("Board");
        manager = &board.addComponent<GamePlateauManager>();
        manager->cameraShake = &camera->addComponent<CameraShake>();
        manager->obus = spriteTemplate("obus", "shell", [](GameObject& o) { o.addComponent<Projectile>(); });
        manager->target = spriteTemplate("target", "target");
        manager->explosion_land = explosionTemplate("explosion_land", "explosion");
        manager->explosion_smoke = explosionTemplate("explosion_smoke", "explosion");
        manager->BigExplosion_land = explosionTemplate("BigExplosion_land", "big_explosion");
        manager->smokeHit = spriteTemplate("smokeHit", "smoke_hit", [](GameObject& o) { o.addComponent<SmokePuff>(); });
        manager->caseBlastMark = engine::SpriteLibrary::get("blast_mark");
        manager->caseBlastMarkHit = engine::SpriteLibrary::get("blast_mark_hit");

        s.createObject("sharedData").addComponent<sharedData>().gameManager = manager;

        // The object's name matters: launch passes it to the manager as the attacked cell, and the
        // drone test uses it as the cell to uncover.
        cell = &s.createObject("K5Q5");
        cell->transform().setPosition(kCellPos);
        cell->addComponent<engine::SpriteRenderer>().setSprite("cell_a");
        cell->addComponent<kwCase>();

        depart = &s.createObject("depart_j1");
    }

    // The plain shot's launch: the cell is locked and marked, then a shell leaves the launch point.
    Ref<GameObject> launch(Vec3 from, bool hit = false, bool destroyed = false, GameObject* at = nullptr) {
        // Without a cell given, the shot goes to the fixture's own cell.
        GameObject& aimed = at ? *at : *cell;
        // The manager's fields describe the shot and must be set before the shell is created. A
        // second launch overwrites them while the first shell may still be flying, so a shell has
        // to keep what it needs for itself.
        manager->isTile = aimed;
        manager->CaseAttaquee = aimed.name();
        manager->treatingAttack = true;
        manager->CaseUnitHit = hit;
        manager->lastShotIsDestroyed = destroyed;
        manager->showTarget(aimed);
        depart->transform().setPosition(from);
        // The shell is created as a child of the launch point, and the point is moved first so
        // that the shell starts from the right place. Moving it during a salvo would carry along
        // any shell still attached to it; the salvo test launches both shells from the same place.
        GameObject& shell = manager->obus.instantiate(depart);
        shell.transform().setLocalPosition({0, 0, -7});
        return Ref<GameObject>(shell);
    }

    // Frames until the shell is gone (0 when it never lands within `limit`).
    int flightFrames(const Ref<GameObject>& shell, std::vector<Vec3>* path = nullptr,
                     std::vector<float>* headings = nullptr, int limit = 60) {
        // The shell is looked at after each frame, and positions are stored while it still exists.
        // The landing frame adds none, so a flight of 10 frames leaves 9 points.
        for (int frame = 1; frame <= limit; ++frame) {
            h.frame();
            if (!shell) return frame;
            if (path) path->push_back(shell->transform().position());
            if (headings) headings->push_back(shell->transform().localEulerAngles().z);
        }
        return 0;
    }

    GameObject& addCell(const std::string& name, Vec3 at) {
        GameObject& made = engine::createGameObject(name);
        made.transform().setPosition(at);
        // The start hook of a cell made here has not run when this returns; the caller must let a
        // frame pass before using it.
        made.addComponent<engine::SpriteRenderer>().setSprite("cell_a");
        made.addComponent<kwCase>();
        return made;
    }
    static std::string spriteOf(const GameObject& square) {
        return square.getComponent<kwCase>()->renderer()->sprite.name;
    }
    std::string cellSprite() const { return spriteOf(*cell); }
    GameObject* marker() const {
        // Null when the cell has no marker entry, and also when the entry's object has been
        // destroyed.
        const Ref<GameObject>* m = manager->targetHit.find(cell);
        return m ? m->get() : nullptr;
    }
    void expectReleased() const {
        EXPECT_EQ(manager->CaseAttaquee, "");
        EXPECT_FALSE(manager->isTile);
        EXPECT_FALSE(manager->treatingAttack);
        EXPECT_FALSE(manager->CaseUnitHit);
        // The marker must still exist and be inactive: landing hides it and does not destroy it.
        // The ASSERT leaves this helper alone, so the calling test goes on after a failure.
        ASSERT_NE(marker(), nullptr);
        EXPECT_FALSE(marker()->activeSelf());
    }
};

TEST_F(EffectsTest, ShellArcsToItsCellInAFixedNumberOfFrames) {
    // 20 units to cross at speed 10: a step of 10 * (20 / 100 + 1/60) per frame.
    const Ref<GameObject> shell = launch({kCellPos.x - 20, kCellPos.y, -1});
    std::vector<Vec3> path;
    std::vector<float> headings;
    // The step is 10 * (0.2 + 0.0167), about 2.17 units a frame, and 20 / 2.17 is about 9.2, so
    // the tenth frame reaches the cell. The step grows with the distance, so this number holds for
    // a launch from 20 units away and not for others.
    EXPECT_EQ(flightFrames(shell, &path, &headings), 10);

    float highest = 0;
    for (const Vec3& p : path) {
        EXPECT_GT(p.y, kCellPos.y);  // the arc stays above the straight line between the ends
        highest = std::max(highest, p.y - kCellPos.y);
    }
    // No frame falls exactly at the middle: the fifth stands at about 10.8 of the 20 units. The
    // highest point seen is thus a little below the full height of 1, which the tolerance allows
    // for.
    EXPECT_NEAR(highest, 1.0f, 0.01f);  // arcHeight at mid-flight
    ASSERT_FALSE(headings.empty());
    EXPECT_GT(headings.front(), 0.0f);  // nose up while climbing
    EXPECT_LT(headings.back(), 0.0f);   // nose down while falling
    EXPECT_EQ(cellSprite(), "blast_mark");
    expectReleased();
}

TEST_F(EffectsTest, ShellLaunchedStraightAboveItsCellLandsAtOnce) {
    // Start and cell share the same x, so there is no horizontal way to cross. The 6 units of
    // height do not count, and the shell must land in its first frame instead of hanging in an arc
    // without width.
    const Ref<GameObject> shell = launch({kCellPos.x, kCellPos.y + 6, -1});
    EXPECT_EQ(flightFrames(shell), 1);
    EXPECT_EQ(cellSprite(), "blast_mark");
    expectReleased();
}

// A salvo: a second shell leaves before the first has landed, and each marks its own cell.
TEST_F(EffectsTest, ShellsInFlightTogetherEachMarkTheirOwnCell) {
    GameObject& occupied = addCell("K5Q7", {kCellPos.x + 2, kCellPos.y - 1, 4});
    h.frame();  // the new cell's start hook has run
    // The landing on this cell is to be a hit, so the cell is made occupied to match the `hit`
    // flag given to the second launch.
    occupied.getComponent<kwCase>()->Occupied = true;
    const Ref<GameObject> first = launch({kCellPos.x - 20, kCellPos.y, -1});
    h.frames(3);
    // Launched while the first shell has about 7 of its 10 frames left. From here on the manager's
    // fields name the second cell and say that it was a hit.
    const Ref<GameObject> second = launch({kCellPos.x - 20, kCellPos.y, -1}, true, false, &occupied);
    EXPECT_GT(flightFrames(second), 0);
    // The first shell left three frames earlier and is gone by the time the second lands, so both
    // landings can be checked now.
    EXPECT_FALSE(first);
    // The plain mark shows that the first shell used its own cell and outcome. Reading the
    // manager's fields at landing would have painted the other cell and counted as a hit.
    EXPECT_EQ(cellSprite(), "blast_mark");
    EXPECT_EQ(spriteOf(occupied), "blast_mark_hit");
    EXPECT_NE(occupied.findChild("smokeHit"), nullptr);
    EXPECT_EQ(cell->findChild("smokeHit"), nullptr);
    EXPECT_EQ(manager->CaseAttaquee, "");
}

// One kind of shot with the sprite the cell must end up with and the name of the explosion
// expected as its child. A destroying hit expects the same two as a plain hit; the camera shake is
// what sets them apart.
struct LandingCase {
    const char* name;
    bool hit;
    bool destroyed;
    const char* mark;
    const char* explosion;
};

// GoogleTest finds this overload by its argument and prints the case's name in failures in place
// of the raw bytes of the struct.
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

struct EffectsLandingTest : EffectsTest, ::testing::WithParamInterface<LandingCase> {};

TEST_P(EffectsLandingTest, PaintsTheCellAndReleasesTheAttack) {
    const LandingCase& c = GetParam();
    const Ref<GameObject> shell = launch({kCellPos.x - 20, kCellPos.y, -1}, c.hit, c.destroyed);
    // Nothing may advance between this and the checks below, because the explosion and the shake
    // are looked for in the very frame of the landing.
    ASSERT_GT(flightFrames(shell), 0);

    EXPECT_EQ(cellSprite(), c.mark);
    expectReleased();
    GameObject* explosion = cell->findChild(c.explosion);
    ASSERT_NE(explosion, nullptr);
    // The explosion sits at the cell with a small shift to the side; its z of -7 brings it nearer
    // to the camera, which looks on from z -10.
    EXPECT_EQ(explosion->transform().localPosition(), (Vec3{0.1f, 0, -7}));
    // Only a destroying hit shakes the camera.
    EXPECT_EQ(camera->transform().position() != kCamRest, c.destroyed);

    // One second is longer than both the explosion and the shake, so what is left afterwards is
    // what stays: the mark and, after a hit, the smoke.
    h.seconds(1.0);
    EXPECT_EQ(cell->findChild(c.explosion), nullptr);  // the explosion plays out
    EXPECT_EQ(camera->transform().position(), kCamRest);
    GameObject* smoke = cell->findChild("smokeHit");
    EXPECT_EQ(smoke != nullptr, c.hit);  // a hit cell keeps smoking
    if (smoke) {
        EXPECT_EQ(smoke->transform().localPosition().z, -7.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, EffectsLandingTest,
                         ::testing::Values(LandingCase{"miss", false, false, "blast_mark", "explosion_land"},
                                           LandingCase{"hit", true, false, "blast_mark_hit", "explosion_smoke"},
                                           LandingCase{"destroying", true, true, "blast_mark_hit", "explosion_smoke"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EffectsTest, OverlappingShakesPutTheCameraBackWhereItRests) {
    CameraShake& shake = *manager->cameraShake;
    shake.startCoroutine(shake.Shake(0.15f, 0.2f));
    h.frames(3);
    // The first shake has run for three frames, about 0.05 of its 0.15 s, so the camera is off its
    // place now. A second shake that took the present position as its rest would leave the camera
    // displaced for good.
    shake.startCoroutine(shake.Shake(0.15f, 0.2f));
    // Six frames are about 0.1 s, so these checks fall within the second shake. The limit is
    // measured from the true rest position, so offsets of two shakes that added up could go past
    // 0.2. The depth must not move at all.
    for (int i = 0; i < 6; ++i) {
        const Vec3 p = camera->transform().position();
        EXPECT_LE(std::fabs(p.x - kCamRest.x), 0.2f);
        EXPECT_LE(std::fabs(p.y - kCamRest.y), 0.2f);
        EXPECT_EQ(p.z, -10.0f);
        h.frame();
    }
    // Both shakes have ended by now, and the position must match exactly, with no tolerance.
    h.seconds(0.3);
    EXPECT_EQ(camera->transform().position(), kCamRest);
}

TEST_F(EffectsTest, BigExplosionGoesOnTheCell) {
    manager->BigExplosion(*cell);
    GameObject* blast = cell->findChild("BigExplosion_land");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().localPosition(), (Vec3{0.1f, 0, -7}));
    // One frame lets the animation start, which must show the first picture of its series.
    h.frame();
    EXPECT_EQ(blast->getComponent<engine::SpriteRenderer>()->sprite.name, "big_explosion_1");
}

// The bomb explodes over its cell, or, with no cell to reach, once it has fallen off the board.
TEST_F(EffectsTest, BombExplodesOverItsCellOrBelowTheBoard) {
    struct Case {
        bool aimed;
        float explodesBelow;
    };
    for (const Case c : {Case{true, kCellPos.y + 2}, Case{false, -30}}) {
        SCOPED_TRACE(c.aimed ? "aimed" : "without a cell");
        // cardTile is static and keeps its value from case to case, so it is set each time, to
        // null as well, and before the bomb is created.
        sharedData::cardTile = c.aimed ? cell : nullptr;
        GameObject& bomb = engine::createGameObject("card12");
        bomb.addComponent<megabomb>();
        bomb.transform().setPosition({kCellPos.x, kCellPos.y + 30, -6});
        float y = bomb.transform().position().y;
        // The test moves the bomb itself, half a unit a frame from y 42 down, and the bomb ends
        // the loop by turning itself off. The limit of -40 stops the loop when it does not.
        while (bomb.activeSelf() && y > -40) {
            y -= 0.5f;
            bomb.transform().setPosition({kCellPos.x, y, -6});
            h.frame();
        }
        EXPECT_FALSE(bomb.activeSelf());
        EXPECT_LE(y, c.explodesBelow);
        // With the check before it this gives a window of one unit, or two steps. The aimed bomb
        // must go off above 13 and at most at 14, the other above -31 and at most at -30, so one
        // that explodes too early fails as well as one that is late.
        EXPECT_GT(y, c.explodesBelow - 1.0f);
        // Without a cell the bomb just disappears. This relies on the wait at the end of the loop:
        // the explosion of the first case must be gone from the cell before the second is checked.
        EXPECT_EQ(cell->findChild("BigExplosion_land") != nullptr, c.aimed);
        engine::destroy(bomb);
        h.seconds(1.0);  // the big explosion plays out before the next case
    }
}

TEST_F(EffectsTest, DroneRevealsOncePerFlight) {
    sharedData::cardTile = cell;
    manager->caseStr = {cell->name()};  // the cells the reveal uncovers
    GameObject& drone = engine::createGameObject("card3");
    auto& reveal = drone.addComponent<droneposition>();
    // The same object flies twice, being switched off and on in between. The fuse must be back at
    // 1 as soon as it is active again, or the second flight would reveal nothing.
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        drone.setActive(true);
        EXPECT_EQ(reveal.fusible, 1);
        // The drone moves one unit a frame from 20 units left of the cell to 19 right of it, and 8
        // units below. It does not touch the cell, so its way along x has to be enough to set off
        // the reveal.
        for (float x = kCellPos.x - 20; x < kCellPos.x + 20; x += 1.0f) {
            drone.transform().setPosition({x, kCellPos.y - 8, -6});
            h.frame();
        }
        EXPECT_EQ(reveal.fusible, 0);  // spent as it passed the cell
        drone.setActive(false);
    }
}

TEST_F(EffectsTest, MissileHomesOnItsCellStrikesAndHidesLater) {
    auto& outline = cell->addComponent<engine::PolygonCollider2D>();
    // A diamond 1.8 wide and 0.9 high around the cell's centre, which gives the missile's circle
    // something to strike.
    outline.points = {{0, 0.45f}, {0.9f, 0}, {0, -0.45f}, {-0.9f, 0}};
    sharedData::cardTile = cell;

    GameObject& missile = engine::createGameObject("card9");
    // Kept inactive until the components, the position and the target are all in place, so
    // whatever the missile does on becoming active finds them ready.
    missile.setActive(false);
    missile.transform().setPosition({kCellPos.x - 20, kCellPos.y - 7, -6});
    missile.transform().setLocalEulerAngles({0, 0, 135});  // left from its last flight facing away
    missile.addComponent<engine::SpriteRenderer>().setSprite("shell");
    missile.addComponent<engine::Rigidbody2D>();
    missile.addComponent<engine::CircleCollider2D>().radius = 0.3f;
    auto& controller = missile.addComponent<MissileController>();
    missile.setActive(true);

    auto* renderer = missile.getComponent<engine::SpriteRenderer>();
    // The strike shows as the renderer being switched off. The object itself stays active for a
    // while, so activeSelf would not tell the moment of the hit.
    ASSERT_TRUE(h.runUntil([&] { return !renderer->enabled(); }, 5.0));
    EXPECT_FALSE(controller.tile);
    // Compared in x and y alone, because the missile flies at z -6 and the cell lies at 4.5.
    EXPECT_LT(engine::distance(missile.transform().position().xy(), kCellPos.xy()), 0.01f);
    h.seconds(1.0);
    EXPECT_LT(engine::distance(missile.transform().position().xy(), kCellPos.xy()), 0.01f);  // it stays put
    EXPECT_TRUE(missile.activeSelf());
    // Together with the second before it this makes 3.1 s since the strike. The object was still
    // active after 1.0 s, so the hiding falls between the two checks.
    h.seconds(2.1);
    EXPECT_FALSE(missile.activeSelf());
}

}  // namespace
