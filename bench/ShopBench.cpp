// From the home screen to the first frame of "Shop", drawn offscreen at 1920 x 1080 by SDL's
// software renderer: the press of the shop button, the shop's build and its first drawn frame.
// The first run rasterises the shop's art; later runs reuse it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Samples.h"
#include "SoloGameSetup.h"
#include "ui/HomeManager.h"

namespace {

using bench::kFrame;

constexpr int kRuns = 8;
constexpr int kMenuFrames = 30;
constexpr int kMaxFrames = 10;

// Milliseconds from the shop button's action to the end of the frame that first drew the shop.
double homeToShop(engine::Engine& e) {
    e.scenes().loadSceneNow("MainMenu");
    for (int i = 0; i < kMenuFrames; ++i) e.frame(kFrame);
    const auto t0 = std::chrono::steady_clock::now();
    HomeManager::Instance->GotoShop();
    for (int i = 0; i < kMaxFrames && e.scenes().activeSceneName() != "Shop"; ++i) e.frame(kFrame);
    e.frame(kFrame);  // the shop's first drawn frame, at the latest
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void BM_HomeToShopOffscreen1080p(benchmark::State& state) {
    engine::Engine e(bench::offscreenBackend(1920, 1080), test::checkoutAssets());
    registerGameScenes(e.scenes());
    bench::Samples first, later;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) (i == 0 ? first : later).add(homeToShop(e));
    }
    if (e.scenes().activeSceneName() != "Shop") state.SkipWithError("the shop never opened");
    state.counters["first_run_ms"] = first.max();
    state.counters["p50_ms"] = later.percentile(0.5);
    state.counters["max_ms"] = later.max();
}
BENCHMARK(BM_HomeToShopOffscreen1080p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
