#include "battle/UnitPicture.h"

#include "battle/kwUnits.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace {
constexpr engine::Vec2 kUnset{-1, -1};
}  // namespace

void UnitPicture::setLifted(bool lifted) {
    if (lifted_ == lifted) return;
    lifted_ = lifted;
    apply();
}

void UnitPicture::glideFrom(engine::Vec2 from) {
    stopCoroutine(gliding_);
    gliding_ = startCoroutine(glide(from - transform().position().xy()));
}

engine::Task UnitPicture::glide(engine::Vec2 start) {
    // Eased out: quick at first, settling softly on the unit's place.
    for (double t = 0; t < kGlideSeconds; t += engine::Time::deltaTime()) {
        const auto left = static_cast<float>(1.0 - t / kGlideSeconds);
        glide_ = start * (left * left);
        apply();
        co_await engine::nextFrame();
    }
    glide_ = {0, 0};
    apply();
}

void UnitPicture::apply() {
    const kwUnits* unit = getComponent<kwUnits>();
    offset(getComponent<engine::SpriteRenderer>(), glide_ + engine::Vec2{0, lifted_ ? kLift : 0.0f}, bodyPivot_);
    if (unit && unit->shadowHL) offset(unit->shadowHL->getComponent<engine::SpriteRenderer>(), glide_, shadowPivot_);
}

void UnitPicture::offset(engine::SpriteRenderer* r, engine::Vec2 d, engine::Vec2& base) {
    if (!r) return;
    if (base == kUnset) base = r->sprite.pivot;
    const engine::Vec2 size = r->worldSize();
    if (size.x == 0 || size.y == 0) return;
    // Moving the pivot against the offset draws the picture that far away; a mirrored picture
    // reads its pivot from the other side.
    const float dx = d.x / size.x, dy = d.y / size.y;
    r->sprite.pivot = {r->drawnFlipX() ? base.x + dx : base.x - dx, r->drawnFlipY() ? base.y + dy : base.y - dy};
    if (d.x == 0 && d.y == 0) base = kUnset;
}
