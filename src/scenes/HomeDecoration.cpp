// The home's backdrop is world art under the menu's canvas: the camera frames a world 64 units
// high, whose upper half (y -25 to 0) is the sky the clouds drift in and whose lower part holds
// the ground and the small battle. The window's width shows more or less of it; the layout
// stretches the sky and the ground across it, keeps the two guns apart in proportion, and moves
// the cloud spawner to just past the left edge.
#include "scenes/HomeDecoration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/LayoutOnResize.h"
#include "scenes/SceneKit.h"
#include "ui/DestroyOffscreen.h"
#include "ui/ObjectUtil.h"
#include "ui/Obstacle.h"
#include "ui/RecycleObject.h"
#include "ui/Spawner.h"
#include "ui/SpriteFlipbook.h"
#include "ui/animtankhome.h"

namespace {

using Ref = engine::Ref<engine::GameObject>;

// The world as the camera frames it.
constexpr float kHalfHeight = 32;
constexpr float kCentreY = -29;
// Heights of the backdrop's parts; the ground line is where the guns stand.
constexpr float kHillsBase = -45, kGroundTop = -42, kGroundLine = -52;
// The battle's scale: full in a wide window, smaller as the window narrows to keep its guns apart.
constexpr float kFullSizeHalfWidth = 42, kLargestBattle = 1.35f, kSmallestBattle = 0.7f;
// How far each gun stands from the middle, at most and at least (battle units).
constexpr float kWidestSpread = 60, kNarrowestSpread = 13;
constexpr float kSpreadShare = 0.62f;  // of the half-width
constexpr float kSpawnMargin = 8;      // past the left edge, where clouds come from
constexpr float kCloudGap = 22;        // between the clouds laid out at start
constexpr float kCloudPixelsToUnits = 0.8f;

// Where the barrels of deco_tank and deco_cannon end, from each gun's foot, and their angles.
constexpr engine::Vec2 kTankMuzzle{-6.3f, 3.65f}, kCannonMuzzle{5.4f, 5.0f};
constexpr float kTankBarrelAngle = -5.0f, kCannonBarrelAngle = 19.6f;

constexpr int kSkyOrder = -3, kHillsOrder = -2, kGroundOrder = -1, kMarkOrder = 0;
constexpr int kCloudOrder = 1, kGunOrder = 5, kBlastOrder = 6, kMuzzleOrder = 7;

struct Decoration {
    Ref sky, hills, ground, battle, cannon, tank, spawner;
    std::array<Ref, 4> mines;
};

engine::GameObject& child(engine::GameObject& parent, const std::string& name, engine::Vec2 local) {
    auto& o = engine::createGameObject(name, &parent);
    o.transform().setLocalPosition({local.x, local.y, 0});
    return o;
}

engine::SpriteRenderer& childSprite(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                                    engine::Vec2 local, int order) {
    auto& renderer = child(parent, name, local).addComponent<engine::SpriteRenderer>();
    renderer.setSprite(sprite);
    renderer.sortingOrder = order;
    return renderer;
}

std::vector<engine::Sprite> sprites(std::initializer_list<const char*> names) {
    std::vector<engine::Sprite> out;
    for (const char* name : names) out.push_back(engine::SpriteLibrary::get(name));
    return out;
}

// The camera is the home's; its framing is the backdrop's, as only the backdrop draws in the world.
// It is looked up by tag: while the scene is being built, no camera is enabled yet.
void frameCamera() {
    engine::GameObject* holder = engine::GameObject::findWithTag("MainCamera");
    auto* camera = holder ? holder->getComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    camera->orthographicSize = kHalfHeight;
    const engine::Vec3 at = camera->transform().position();
    camera->transform().setPosition({at.x, kCentreY, at.z});
}

// A gun: its body kicks back when its animator plays "Fire"; the muzzle effect starts hidden.
engine::Animator& addGun(engine::GameObject& gun, const std::string& name, const std::string& sprite,
                         engine::TweenKind kick) {
    auto& body = childSprite(gun, name + "Body", sprite, {0, 0}, kGunOrder).gameObject();
    auto& animator = body.addComponent<engine::Animator>();
    animator.addState(animtankhome::kFireState, {kick, 0.35f, false, 0.7f});
    animator.setEnabled(false);
    return animator;
}

engine::GameObject& addMuzzle(engine::GameObject& gun, const std::string& name, engine::Vec2 local, float angle,
                              bool mirrored) {
    auto& flash = childSprite(gun, name, "deco_muzzle_1", local, kMuzzleOrder);
    flash.flipX = mirrored;
    flash.transform().setLocalEulerAngles({0, 0, angle});
    flash.gameObject().addComponent<SpriteFlipbook>().frames =
        sprites({"deco_muzzle_1", "deco_muzzle_2", "deco_muzzle_3"});
    flash.gameObject().setActive(false);
    return flash.gameObject();
}

void addBattle(Decoration& d) {
    auto& battle = engine::createGameObject("HomeBattle");
    d.battle = battle;
    auto& cannon = child(battle, "Cannon", {-kWidestSpread, 0});
    auto& tank = child(battle, "Tank", {kWidestSpread, 0});
    d.cannon = cannon;
    d.tank = tank;
    auto& play = battle.addComponent<animtankhome>();
    play.c_Animator = addGun(cannon, "Cannon", "deco_cannon", engine::TweenKind::SlideInLeft);
    play.t_Animator = addGun(tank, "Tank", "deco_tank", engine::TweenKind::SlideInRight);
    // Index 1 is the cannon's, as the battle expects.
    play.explosionFire = {addMuzzle(tank, "TankFire", kTankMuzzle, kTankBarrelAngle, true),
                          addMuzzle(cannon, "CannonFire", kCannonMuzzle, kCannonBarrelAngle, false)};
    for (std::size_t i = 0; i < d.mines.size(); ++i) {
        auto& mark = childSprite(battle, "LandMine" + std::to_string(i + 1), "deco_mine", {}, kMarkOrder);
        d.mines[i] = mark.gameObject();
        play.LandMines.emplace_back(mark.gameObject());
    }
    auto& blast = childSprite(battle, "GroundExplosion", "big_explosion_1", {}, kBlastOrder);
    blast.transform().setLocalScale({2.2f, 2.2f, 1});
    auto& flipbook = blast.gameObject().addComponent<SpriteFlipbook>();
    flipbook.frames = sprites({"big_explosion_1", "big_explosion_2", "big_explosion_3", "big_explosion_4"});
    flipbook.frameTime = 0.12f;
    blast.gameObject().setActive(false);
    play.explosionLand = blast.gameObject();
}

// A cloud drifting right at its own speed; far ones are slower and paler.
engine::Template cloudTemplate(const std::string& name, float speed, float alpha) {
    return engine::Template(name, [=](engine::GameObject* parent) -> engine::GameObject& {
        auto& renderer = kit::sprite(name, "deco_cloud_1", {}, kCloudOrder, parent);
        renderer.color = engine::Color::white().withAlpha(alpha);
        auto& cloud = renderer.gameObject();
        cloud.addComponent<engine::Rigidbody2D>().setVelocity({speed, 0});
        cloud.addComponent<Obstacle>().sprites = sprites({"deco_cloud_1", "deco_cloud_2", "deco_cloud_3"});
        // The widest cloud must be out of sight in a portrait window before it is retired.
        cloud.addComponent<DestroyOffscreen>().pixelsToUnits = kCloudPixelsToUnits;
        cloud.addComponent<RecycleObject>();
        return cloud;
    });
}

void addClouds(Decoration& d) {
    auto& spawner = engine::createGameObject("CloudSpawner").addComponent<Spawner>();
    spawner.cloudTemplates = {cloudTemplate("deco_cloud_far", 1.1f, 0.75f), cloudTemplate("deco_cloud", 1.7f, 0.92f),
                              cloudTemplate("deco_cloud_near", 2.5f, 1.0f)};
    spawner.delay = 1.5f;
    spawner.delayRange = {5, 9};
    d.spawner = spawner.gameObject();
}

// The sky is not empty at first: clouds stand across the window's width.
void spreadClouds(const Decoration& d, float halfWidth) {
    const auto* spawner = d.spawner ? d.spawner->getComponent<Spawner>() : nullptr;
    if (!spawner || spawner->cloudTemplates.empty()) return;
    const int count = std::max(2, static_cast<int>(std::lround(2 * halfWidth / kCloudGap)));
    for (int i = 0; i < count; ++i) {
        const float x = -halfWidth + (static_cast<float>(i) + 0.5f) * 2 * halfWidth / static_cast<float>(count);
        const int pick = engine::Random::range(0, static_cast<int>(spawner->cloudTemplates.size()));
        ObjectUtil::Instantiate(spawner->cloudTemplates[static_cast<std::size_t>(pick)], {x, 0, 0});
    }
}

void stretch(const Ref& object, engine::Vec2 size, engine::Vec2 at) {
    if (!object) return;
    object->transform().setPosition({at.x, at.y, 0});
    if (auto* renderer = object->getComponent<engine::SpriteRenderer>()) renderer->drawSize = size;
}

void layoutBattle(const Decoration& d, float halfWidth) {
    if (!d.battle) return;
    const float size = std::clamp(kLargestBattle * halfWidth / kFullSizeHalfWidth, kSmallestBattle, kLargestBattle);
    const float spread = std::clamp(halfWidth * kSpreadShare / size, kNarrowestSpread, kWidestSpread);
    d.battle->transform().setPosition({0, kGroundLine, 0});
    d.battle->transform().setLocalScale({size, size, 1});
    if (d.cannon) d.cannon->transform().setLocalPosition({-spread, 0, 0});
    if (d.tank) d.tank->transform().setLocalPosition({spread, 0, 0});
    constexpr std::array<engine::Vec2, 4> kMines{{{-0.52f, -1.6f}, {-0.18f, 0.6f}, {0.2f, -0.9f}, {0.5f, 1.0f}}};
    for (std::size_t i = 0; i < d.mines.size(); ++i)
        if (d.mines[i]) d.mines[i]->transform().setLocalPosition({kMines[i].x * spread, kMines[i].y, 0});
}

// Half the width the camera shows, in world units.
float viewHalfWidth() {
    const engine::Vec2 screen = engine::Runtime::current().screenSize();
    return screen.y > 0 ? kHalfHeight * screen.x / screen.y : kHalfHeight;
}

void layout(const Decoration& d) {
    const float halfWidth = viewHalfWidth();
    const float width = 2 * halfWidth + 2;
    stretch(d.sky, {width, 2 * kHalfHeight + 2}, {0, kCentreY});
    stretch(d.hills, {std::max(width, 120.0f), 14}, {0, kHillsBase});
    stretch(d.ground, {std::max(width, 120.0f), kGroundTop - kCentreY + kHalfHeight + 2}, {0, kGroundTop});
    layoutBattle(d, halfWidth);
    if (d.spawner) d.spawner->transform().setPosition({-halfWidth - kSpawnMargin, 0, 0});
}

}  // namespace

void addHomeDecoration() {
    frameCamera();
    Decoration d;
    auto& backdrop = engine::createGameObject("HomeBackdrop");
    d.sky = kit::sprite("Sky", "deco_sky", {}, kSkyOrder, &backdrop).gameObject();
    d.hills = kit::sprite("Hills", "deco_hills", {}, kHillsOrder, &backdrop).gameObject();
    d.ground = kit::sprite("Ground", "deco_ground", {}, kGroundOrder, &backdrop).gameObject();
    addBattle(d);
    addClouds(d);
    auto& watcher = engine::createGameObject("HomeDecorationLayout").addComponent<engine::LayoutOnResize>();
    watcher.apply = [d, spread = false]() mutable {
        layout(d);
        if (spread) return;
        spread = true;
        spreadClouds(d, viewHalfWidth());
    };
}
