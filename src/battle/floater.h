#pragma once
// A gentle hover: bobs its object up and down about where it started.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class floater : public engine::Component {
public:
    float amplitude = 0.5f;
    float frequency = 1.0f;
    engine::Vec3 posOffset;
    engine::Vec3 tempPos;

    void start() override;
    void update() override;
};
