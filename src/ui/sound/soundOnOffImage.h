#pragma once
// An image on its own object that follows the quick mute state every frame.
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

class soundOnOffImage : public engine::Component {
public:
    engine::Sprite offSound;
    engine::Sprite onSound;

    void update() override;
};
