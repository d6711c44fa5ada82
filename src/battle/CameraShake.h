#pragma once
// Shakes the object it is on (the camera) for a moment, then puts it back.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"

class CameraShake : public engine::Component {
public:
    engine::Task Shake(float duration, float magnitude);

    void onDisable() override;

private:
    // Overlapping shakes share the position held before the first began, so the last to end
    // puts the camera back where it rests, not where another shake had thrown it.
    int running_ = 0;
    engine::Vec3 rest_;
};
