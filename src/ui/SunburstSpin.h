#pragma once
// Turns the rays behind a reward as it appears: fast at first, then slowing to rest where they
// look as they began (the turn is a multiple of the rays' spacing). Resting, they draw unturned,
// which costs a software renderer far less than a turned picture every frame.
#include "platform/core/Component.h"

class SunburstSpin : public engine::Component {
public:
    float turnDegrees = 90;  // a multiple of the angle between two rays
    float seconds = 3.5f;

    void onEnable() override;
    void update() override;

private:
    void setAngle(float degrees);

    float elapsed_ = 0;
    bool resting_ = false;
};
