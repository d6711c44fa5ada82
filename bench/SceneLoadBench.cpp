// From the menu to the first frame of "SoloGame" through the scene loader, drawn offscreen at
// 1920 x 1080 by SDL's software renderer: the frames of the loading panel, the battle's build and
// its first drawn frame. The first run rasterises the battle's art; later runs reuse it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Samples.h"
#include "SoloGameSetup.h"
#include "ui/SimpleSceneLoad.h"

namespace {

using bench::kFrame;

constexpr int kRuns = 8;
constexpr int kMenuFrames = 30;
constexpr int kMaxLoadFrames = 600;

// Milliseconds from the level's request to the end of the frame that first drew the battle.
double menuToBattle(engine::Engine& e) {
    e.scenes().loadSceneNow("MainMenu");
    for (int i = 0; i < kMenuFrames; ++i) e.frame(kFrame);
    const auto t0 = std::chrono::steady_clock::now();
    SimpleSceneLoad::instance->LoadLevel("SoloGame");
    for (int i = 0; i < kMaxLoadFrames && e.scenes().activeSceneName() != "SoloGame"; ++i) e.frame(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void BM_MenuToBattleThroughLoaderOffscreen1080p(benchmark::State& state) {
    engine::Engine e(bench::offscreenBackend(1920, 1080), test::checkoutAssets());
    registerGameScenes(e.scenes());
    PersistentManagerScript::get().IA_Level = 2;
    bench::Samples first, later;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) (i == 0 ? first : later).add(menuToBattle(e));
    }
    if (e.scenes().activeSceneName() != "SoloGame") state.SkipWithError("the loader never reached the battle");
    state.counters["first_run_ms"] = first.max();
    state.counters["p50_ms"] = later.percentile(0.5);
    state.counters["max_ms"] = later.max();
}
BENCHMARK(BM_MenuToBattleThroughLoaderOffscreen1080p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
