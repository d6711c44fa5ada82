#pragma once
// Sends a random cloud from its templates into the sky every `delay` seconds, from where it
// stands, through the pools; each wait is drawn anew between delayRange's two ends.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"
#include "platform/core/Template.h"

class Spawner : public engine::Component {
public:
    std::vector<engine::Template> cloudTemplates;
    float delay = 2;
    bool active = true;
    engine::Vec2 delayRange{1, 2};  // minimum, maximum

    // The first wait is the configured delay; the draws begin after it is started.
    void start() override;
    void ResetDelay();

private:
    engine::Task nuageGenerator();
};
