// The templates of a shot's flight and landing, and the computer opponent.
#include "battle/ExplosionAnimation.h"
#include "battle/GamePlateauManager.h"
#include "battle/IaPlayer.h"
#include "battle/Projectile.h"
#include "battle/SmokePuff.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/SceneKit.h"

namespace battle_scene {

namespace {

// Handed to kit::sprite as the drawing order. What counts is the ranking, marker, smoke,
// explosion, then shell, so a changed value must keep its place among the others.
constexpr int kMarkerOrder = 15;
constexpr int kSmokeOrder = 18;
constexpr int kExplosionOrder = 20;
constexpr int kShellOrder = 30;

// The builder captures by value because the template keeps it long after this call returns. The
// first picture is the stem plus "_1", so "explosion" starts on "explosion_1".
engine::Template explosion(const std::string& name, const std::string& stem, float duration) {
    return engine::Template(name, [=](engine::GameObject* parent) -> engine::GameObject& {
        auto& r = kit::sprite(name, stem + "_1", {0, 0, 0}, kExplosionOrder, parent);
        auto& anim = r.gameObject().addComponent<ExplosionAnimation>();
        anim.spriteStem = stem;
        anim.duration = duration;
        return r.gameObject();
    });
}

engine::Template smoke(const std::string& name, const std::string& sprite, bool lasting) {
    return engine::Template(name, [=](engine::GameObject* parent) -> engine::GameObject& {
        auto& r = kit::sprite(name, sprite, {0, 0, 0}, kSmokeOrder, parent);
        r.gameObject().addComponent<SmokePuff>().lasting = lasting;
        return r.gameObject();
    });
}

}  // namespace

void addEffects(Context& ctx, const SoloGameDefinition::Projectile& projectile) {
    GamePlateauManager& m = *ctx.manager;
    // Copied into locals so that the shell's builder holds neither ctx nor the definition, which
    // may be gone when a shot is fired.
    const float speed = projectile.speed;
    const float arc = projectile.arcHeight;
    const auto addFlight = ctx.addShellFlight;
    m.obus = engine::Template("obus", [=](engine::GameObject* parent) -> engine::GameObject& {
        auto& r = kit::sprite("obus", "shell", {0, 0, 0}, kShellOrder, parent);
        // A scene may supply its own flight; it has to return the Projectile to use, whose speed
        // and arc are then set from the definition either way.
        Projectile& p = addFlight ? addFlight(r.gameObject()) : r.gameObject().addComponent<Projectile>();
        p.speed = speed;
        p.arcHeight = arc;
        return r.gameObject();
    });
    m.explosion_land = explosion("explosion_land", "explosion", 0.5f);
    m.BigExplosion_land = explosion("BigExplosion_land", "big_explosion", 0.8f);
    // Uses the same pictures as BigExplosion_land with a duration of 0.6 instead of 0.8.
    m.explosion_smoke = explosion("explosion_smoke", "big_explosion", 0.6f);
    m.smokeHit = smoke("smokeHit", "smoke_hit", true);
    m.target = engine::Template("target", [](engine::GameObject* parent) -> engine::GameObject& {
        return kit::sprite("target", "target", {0, 0, 0}, kMarkerOrder, parent).gameObject();
    });
}

// Call this before addInterface, which hands the gear picture to ctx.opponent only if it is
// already set.
void addComputerOpponent(Context& ctx) {
    ctx.opponent.reset(&engine::createGameObject("IaPlayer").addComponent<IaPlayer>());
}

}  // namespace battle_scene
