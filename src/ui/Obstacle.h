#pragma once
// A pooled picture that looks different each time it is taken again: a cloud of the sky.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "ui/IRecyle.h"

class Obstacle : public engine::Component, public IRecyle {
public:
    std::vector<engine::Sprite> sprites;
    engine::Vec2 colliderOffset{0, 0};  // kept for the scene data; nothing reads it

    // Its sprite renderer shows one of `sprites` at random.
    void Restart() override;
    void Shutdown() override {}
};
