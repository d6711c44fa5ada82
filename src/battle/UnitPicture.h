#pragma once
// The drawn pictures of a player's unit, offset from where the unit stands without moving it:
// the lift that answers a press at once, and the glide back to its place after a refused drop.
// The unit's own position, which the cells and the drop read, is never touched.
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace engine {
class SpriteRenderer;
}

class UnitPicture : public engine::Component {
public:
    // How far a pressed unit rises above its shadow, in scene units.
    static constexpr float kLift = 0.12f;
    static constexpr double kGlideSeconds = 0.25;

    void setLifted(bool lifted);
    bool lifted() const { return lifted_; }
    // The pictures start where the unit was at `from` (world) and glide to where it stands now.
    void glideFrom(engine::Vec2 from);
    bool gliding() const { return glide_.x != 0 || glide_.y != 0; }

private:
    engine::Task glide(engine::Vec2 start);
    void apply();
    void offset(engine::SpriteRenderer* r, engine::Vec2 d, engine::Vec2& base);

    bool lifted_ = false;
    engine::Vec2 glide_{0, 0};
    engine::Coroutine gliding_;
    // Pivots of the body and the shadow at rest, kept while an offset is applied.
    engine::Vec2 bodyPivot_{-1, -1}, shadowPivot_{-1, -1};
};
