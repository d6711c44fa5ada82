#pragma once
// Keeps a moving body inside a box by turning its velocity back at the edges.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ShowcaseBounce : public engine::Component {
public:
    engine::Rect bounds{-7, -4, 14, 8};

    void update() override;
};
