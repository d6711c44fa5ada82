#pragma once
// Plays its frames on its object's sprite each time the object is shown (a muzzle flash, a
// ground explosion), then hides the sprite until the object is shown again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

class SpriteFlipbook : public engine::Component {
public:
    std::vector<engine::Sprite> frames;
    float frameTime = 0.1f;

    void onEnable() override;
    void update() override;

private:
    void show(std::size_t frame);

    float elapsed_ = 0;
    std::size_t shown_ = 0;
};
