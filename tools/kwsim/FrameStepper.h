#pragma once
// Runs the headless frames of a battle. Frames are 1/60 s while anything flies. While nothing
// does, frames are longer, up to the next timer that is due: up to 0.05 s after a frame that
// changed the battle's state (so that its consequences follow almost at once, as they would a few
// frames later at 60 a second), and up to the next timer after a frame that changed nothing, since
// the frames in between would only poll an unchanged state. The battle and its game time stay the
// same, with far fewer frames. A long frame lets its time pass without fixed steps, since nothing
// moves in it.
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Object.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

class FrameStepper {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    // The longest frame after a frame that changed the battle's state.
    static constexpr double kLongestQuietFrame = 0.05;
    // A bound on one skip, so that a stalled battle still reaches its time limit.
    static constexpr double kLongestSkip = 1.0;

    // Finds the battle scene's flying objects (drone, planes, missile, bomb); once, after its load.
    void watch(engine::Engine& e);
    // Skips the time the previous frame allows, then runs one frame.
    void step(engine::Engine& e);

private:
    using Snapshot = std::tuple<int, int, int, int, int, int, int, int, bool, bool, bool, std::string, std::size_t,
                                std::size_t, unsigned long long>;
    static Snapshot snapshot(engine::Engine& e);
    bool somethingFlies() const;
    // The game time that may pass before the next frame.
    double skippable(engine::Engine& e);

    std::vector<engine::Ref<engine::Component>> flyers_;

    Snapshot last_{};
    bool settled_ = false;
};
