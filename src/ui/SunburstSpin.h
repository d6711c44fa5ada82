#pragma once
// Turns the rays behind a reward slowly and steadily, whatever the frame rate.
#include "platform/core/Component.h"

class SunburstSpin : public engine::Component {
public:
    float degreesPerSecond = 24;

    void update() override;
};
