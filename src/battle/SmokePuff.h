#pragma once
// Smoke that rises and fades from where it was placed. A lasting puff starts over at each
// cycle (the smoke of a hit cell); a passing one removes its object after one cycle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SmokePuff : public engine::Component {
public:
    float rise = 0.6f;    // world units risen over one cycle
    float period = 1.5f;  // seconds per cycle
    bool lasting = true;

    void start() override;
    void update() override;

private:
    engine::Vec3 origin_;
    float age_ = 0.0f;
    engine::Color baseColor_;
};
