/*
 * Runs one tween at a time over the object's alpha, scale or position. play() copies the named
 * state, sets the elapsed time and applies the value at once; update() then advances the time and
 * applies it again until the tween ends. apply() is where progress becomes a value, and the
 * setters write it relative to the base scale and position. That base must be captured before the
 * first tween moves anything, which both awake() and play() see to.
 */
#include "platform/ui/Animator.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kPulseAmplitude = 0.05f;
constexpr float kTwoPi = 6.28318530718f;

// Fast start, slow finish: t = 0.5 already gives 1 - 0.125 = 0.875.
float easeOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

// The side a slide comes from or leaves to, as a unit offset.
Vec2 slideSide(TweenKind kind) {
    switch (kind) {
    case TweenKind::SlideInLeft:
    case TweenKind::SlideOutLeft: return {-1, 0};
    case TweenKind::SlideInRight:
    case TweenKind::SlideOutRight: return {1, 0};
    case TweenKind::SlideInTop:
    case TweenKind::SlideOutTop: return {0, 1};
    case TweenKind::SlideInBottom:
    case TweenKind::SlideOutBottom: return {0, -1};
    default: return {0, 0};
    }
}

bool slidesIn(TweenKind kind) {
    return kind == TweenKind::SlideInLeft || kind == TweenKind::SlideInRight || kind == TweenKind::SlideInTop ||
           kind == TweenKind::SlideInBottom;
}

}  // namespace

void Animator::awake() { captureBase(); }

void Animator::captureBase() {
    // Captured once only: a play() in the middle of a slide would otherwise take the displaced
    // position as the rest position.
    if (hasBase_) return;
    hasBase_ = true;
    baseScale_ = transform().localScale();
    const auto* rt = getComponent<RectTransform>();
    basePosition_ = rt ? rt->anchoredPosition : transform().localPosition().xy();
}

void Animator::play(const std::string& stateName, int, float normalizedTime) {
    auto it = states.find(stateName);
    if (it == states.end()) {
        spdlog::warn("Animator on '{}' has no state '{}'", name(), stateName);
        return;
    }
    captureBase();
    current_ = stateName;
    // A copy, so replacing the entry in states does not disturb the tween that is running.
    state_ = it->second;
    elapsed_ = clamp01(normalizedTime) * state_.duration;
    apply(normalizedTime);
}

bool Animator::loops() const { return state_.loop || state_.kind == TweenKind::Pulse; }

float Animator::normalizedTime() const {
    // A state without duration counts as finished, and apply() shows its end value.
    if (state_.duration <= 0) return 1.0f;
    const float t = elapsed_ / state_.duration;
    return loops() ? t : std::min(t, 1.0f);
}

bool Animator::isPlaying() const { return !current_.empty() && (loops() || normalizedTime() < 1.0f); }

// A pulse is a breathing at rest: stopped, the object is back at its own size.
void Animator::onDisable() {
    if (hasBase_ && state_.kind == TweenKind::Pulse) setScale(1.0f);
}

void Animator::update() {
    if (!isPlaying()) return;
    elapsed_ += Time::deltaTime() * speed;
    const float t = normalizedTime();
    // The update that passes the end still applies t = 1, so a tween stops exactly on its end
    // value. A loop keeps the fraction only: 2.25 becomes 0.25.
    apply(loops() ? t - std::floor(t) : t);
}

void Animator::apply(float t) {
    t = state_.duration <= 0 ? 1.0f : clamp01(t);
    const float e = easeOut(t);
    switch (state_.kind) {
    case TweenKind::FadeIn: setAlpha(e); return;
    case TweenKind::FadeOut: setAlpha(1.0f - e); return;
    case TweenKind::Grow: setScale(e); return;
    case TweenKind::Shrink: setScale(1.0f - e); return;
    case TweenKind::Pulse: setScale(1.0f + kPulseAmplitude * std::sin(kTwoPi * t)); return;
    case TweenKind::SlideBetween: setPosition(state_.from + (state_.to - state_.from) * e); return;
    case TweenKind::Idle: return;
    default: break;
    }
    // Share of the distance still to show: halfway through a slide in, e = 0.875, so 800 units
    // leave an offset of 100.
    const float away = slidesIn(state_.kind) ? 1.0f - e : e;
    setOffset(slideSide(state_.kind) * (state_.distance * away));
}

void Animator::setScale(float factor) {
    transform().setLocalScale({baseScale_.x * factor, baseScale_.y * factor, baseScale_.z});
}

void Animator::setOffset(Vec2 offset) { setPosition(basePosition_ + offset); }

void Animator::setPosition(Vec2 position) {
    if (auto* rt = getComponent<RectTransform>()) {
        rt->anchoredPosition = position;
        return;
    }
    transform().setLocalPosition({position.x, position.y, transform().localPosition().z});
}

void Animator::setAlpha(float alpha) {
    auto* group = getComponent<CanvasGroup>();
    if (!group) group = &gameObject().addComponent<CanvasGroup>();
    group->alpha = alpha;
}

}  // namespace engine
