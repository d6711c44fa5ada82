#pragma once
// Ends the run after a number of frames (start-up timing), from the persistent scene.
#include "platform/core/Component.h"
#include "platform/engine/Engine.h"

class QuitAfterFrames : public engine::Component {
public:
    long long frames = 0;

    void update() override {
        if (--frames <= 0) engine::Engine::current().requestQuit();
    }
};
