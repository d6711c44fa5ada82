#pragma once
// The battle the benchmarks measure: "SoloGame" at the hard level against the computer, with
// player one played by the AutoPlayer, headless or drawn offscreen by SDL's software renderer.
#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/AutoPlayer.h"
#include "battle/plateau.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "records/PersistentManagerScript.h"
#include "scenes/GameScenes.h"
#include "support/TestAssets.h"

namespace bench {

constexpr double kFrame = 1.0 / 60.0;

inline std::unique_ptr<engine::Engine> soloGame(std::uint32_t seed,
                                                std::unique_ptr<engine::Backend> backend = nullptr) {
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>();
    auto e = std::make_unique<engine::Engine>(std::move(backend), test::checkoutAssets());
    engine::Random::seed(seed);
    registerGameScenes(e->scenes());
    PersistentManagerScript::get().IA_Level = 2;
    e->scenes().loadSceneNow("SoloGame");
    engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    return e;
}

// An SDL backend drawing offscreen with the software renderer, with the machine's own audio.
inline std::unique_ptr<engine::Backend> offscreenBackend(int width, int height) {
    engine::SdlBackendOptions window;
    window.width = width;
    window.height = height;
    window.offscreen = true;
    return std::make_unique<engine::SdlBackend>(window);
}

inline bool over() { return !plateau::Instance || plateau::Instance->gameState == gameStateEnum::GameOver; }
inline bool playing() { return plateau::Instance && plateau::Instance->gameState != gameStateEnum::Position; }

// Runs the battle `seconds` of game time in (or to its end).
inline void playFor(engine::Engine& e, double seconds) {
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames && !over(); ++i) e.frame(kFrame);
}

}  // namespace bench
