#pragma once
// Plays a short explosion on the object's sprite ("<stem>_1" .. "<stem>_4"), then removes the
// object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

class ExplosionAnimation : public engine::Component {
public:
    std::string spriteStem = "explosion";  // or "big_explosion"
    float duration = 0.5f;

    static constexpr int kFrames = 4;

    void start() override;

private:
    engine::Task play();
};
