#pragma once
// Frame time, game time, fixed time and time since the scene loaded, read by game code.
// The engine drives it from a real clock in the app and from a simulated clock in tests; each
// engine has its own clock, and these read the clock of the engine at work. The device's
// calendar clock is apart from game time: the machine's in the app, settable in tests.
#include "platform/core/DateTime.h"

namespace engine {

class WallClock;

class Time {
public:
    static float deltaTime() { return static_cast<float>(state().delta); }
    static float time() { return static_cast<float>(state().time); }
    static double timeAsDouble() { return state().time; }
    static float fixedDeltaTime() { return static_cast<float>(kFixedStep); }
    static float fixedTime() { return static_cast<float>(state().fixedTime); }
    static float timeSinceLevelLoad() { return static_cast<float>(state().time - state().levelLoadTime); }
    static float realtimeSinceStartup() { return static_cast<float>(state().realTime); }
    static long long frameCount() { return state().frame; }
    static bool inFixedStep() { return state().inFixedStep; }
    // The wall clock the current engine was given, else the machine's.
    static WallClock& wallClock();
    static DateTime now();  // local date and time

    static constexpr double kFixedStep = 0.02;

    struct State {
        double delta = 0;
        double time = 0;
        double fixedTime = 0;
        double levelLoadTime = 0;
        double realTime = 0;
        long long frame = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

}  // namespace engine
