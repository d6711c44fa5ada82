#pragma once
// A label whose colour sweeps from colorOne to colorTwo and back, each sweep taking `duration`.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

class textblink : public engine::Component {
public:
    engine::Ref<engine::Text> thetext;
    engine::Color colorOne = engine::Color::black();
    engine::Color colorTwo{255, 0, 0, 255};
    float duration = 3;
    engine::Color lerpedColor = engine::Color::black();
    float t = 0;
    bool flag = false;  // sweeping back towards colorOne

    void update() override;
};
