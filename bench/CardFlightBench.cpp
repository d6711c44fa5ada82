// The frame cost of a card's flight: "SoloGame" headless at the hard level, in the battle, with
// a plane of the row strike crossing the computer's board and three shells in the air at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Samples.h"
#include "SoloGameSetup.h"
#include "battle/Projectile.h"
#include "battle/kwCase.h"
#include "platform/core/Time.h"

namespace {

using bench::kFrame;

constexpr int kShells = 3;
constexpr int kFrames = 3000;

int shellsInTheAir() {
    std::vector<Projectile*> shells;
    for (engine::GameObject* root : engine::Engine::current().scenes().activeScene().roots())
        root->getComponentsInChildren(shells);
    return static_cast<int>(shells.size());
}

// Keeps the plane flying over its row and the shells in the air, aimed at a cell of the
// computer's board that is never resolved: the frames measure the movers and their drawing lists.
void keepFlying(plateau& m, engine::GameObject& aimed) {
    if (m.card13 && !m.card13->activeSelf()) {
        const engine::Vec3 p = aimed.transform().position();
        m.card13->transform().setPosition({p.x + 20, p.y - 4, -6});
        m.card13->setActive(true);
    }
    m.isTile = aimed;
    for (int n = shellsInTheAir(); n < kShells; ++n) m.launchShell(aimed);
}

void BM_FrameWithPlaneAndThreeShells(benchmark::State& state) {
    auto e = bench::soloGame(1);
    while (!bench::playing() || plateau::Instance->gameState != gameStateEnum::Playing) e->frame(kFrame);
    if (engine::GameObject* autoPlayer = engine::GameObject::find("AutoPlayer")) engine::destroy(*autoPlayer);
    e->frame(kFrame);
    plateau& m = *plateau::Instance;
    m.setState(gameStateEnum::Waiting);  // no side fires on its own while the flights are timed
    engine::GameObject& aimed = m.cellsListJ2.find("K5Q5")->get()->gameObject();
    bench::Samples frames;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            keepFlying(m, aimed);
            const auto t0 = std::chrono::steady_clock::now();
            e->frame(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            frames.add(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    state.counters["p50_ms"] = frames.percentile(0.50);
    state.counters["p99_ms"] = frames.percentile(0.99);
    state.counters["max_ms"] = frames.max();
}
BENCHMARK(BM_FrameWithPlaneAndThreeShells)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
