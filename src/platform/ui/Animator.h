#pragma once
// Plays named animation states on a UI object (or a sprite): fades, grows, shrinks, slides.
// A state is a short tween of alpha, scale or position; play(name, 0, t) starts it at
// normalised time t. Fades drive the object's CanvasGroup (added when missing); grow and
// shrink its local scale; slides its anchored position (local position without a
// RectTransform), from or to the position it had when the animator first played; SlideBetween
// moves it between two given positions, wherever it was before.
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class TweenKind {
    FadeIn,
    FadeOut,
    Grow,
    Shrink,
    SlideInLeft,
    SlideInRight,
    SlideInTop,
    SlideInBottom,
    SlideOutLeft,
    SlideOutRight,
    SlideOutTop,
    SlideOutBottom,
    SlideBetween,
    Pulse,
    Idle
};

struct AnimationState {
    TweenKind kind = TweenKind::Idle;
    float duration = 0.3f;
    bool loop = false;     // Pulse always loops
    float distance = 800;  // slide distance in reference pixels (world units for sprites)
    Vec2 from{0, 0};       // SlideBetween's ends, in the units of the slides' positions
    Vec2 to{0, 0};
};

class Animator : public Component {
public:
    std::map<std::string, AnimationState> states;
    float speed = 1.0f;

    void addState(const std::string& name, AnimationState state) { states[name] = state; }
    // Applies the state's value at normalizedTime at once; a missing name logs a warning.
    // One layer only: `layer` is accepted for callers that name it.
    void play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
    const std::string& currentState() const { return current_; }
    float normalizedTime() const;
    bool isPlaying() const;

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void captureBase();
    bool loops() const;
    void apply(float t);
    void setScale(float factor);
    void setOffset(Vec2 offset);
    void setPosition(Vec2 position);
    void setAlpha(float alpha);

    std::string current_;
    AnimationState state_;
    float elapsed_ = 0;
    Vec3 baseScale_{1, 1, 1};
    Vec2 basePosition_{0, 0};
    bool hasBase_ = false;
};

}  // namespace engine
