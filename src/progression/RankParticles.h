#pragma once
// Sparks that drift up (or fall) from a band and fade, over and over while their object is
// shown. The scene makes the sparks once; a frame only moves and tints them, and every showing
// starts the effect afresh, the sparks leaving one after the other.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"

class RankParticles : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> sparks;
    engine::Vec2 origin{0, 0};  // centre of the band the sparks leave from, reference pixels
    float spread = 200;         // width of that band
    float travel = 200;         // how far a spark goes in its life; negative to fall
    float lifetime = 1.2f;      // seconds

    void onEnable() override;
    void update() override;

private:
    void place(std::size_t index);

    float elapsed_ = 0;
};
