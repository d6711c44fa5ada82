// Home frames drawn offscreen at 1920 x 1080 by SDL's software renderer, with the reward panel
// closed, then open on the gold chest: while its rays turn and the chest pops open (the first
// 3.5 s), then at rest with its three rows of amounts.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Samples.h"
#include "SoloGameSetup.h"
#include "services/RewardController.h"

namespace {

using bench::kFrame;

constexpr int kWarmFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr int kTurningFrames = 210;

engine::GameObject* panelObject(engine::Engine& e) {
    for (const auto& o : e.scenes().activeScene().objects())
        if (o->name() == "rewardedUI") return o.get();
    return nullptr;
}

bench::Samples frameTimes(engine::Engine& e, int frames = kMeasuredFrames) {
    bench::Samples times;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        e.frame(kFrame);
        times.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return times;
}

void BM_HomeFrameWithRewardPanel1080p(benchmark::State& state) {
    engine::Engine e(bench::offscreenBackend(1920, 1080), test::checkoutAssets());
    registerGameScenes(e.scenes());
    e.scenes().loadSceneNow("MainMenu");
    for (int i = 0; i < kWarmFrames; ++i) e.frame(kFrame);
    engine::GameObject* panel = panelObject(e);
    if (!panel) {
        state.SkipWithError("the home has no reward panel");
        return;
    }
    bench::Samples closed, turning, resting;
    for (auto _ : state) {
        closed.add(frameTimes(e));
        panel->setActive(true);
        panel->getComponent<RewardController>()->StartKeyRewardC3(900, 80, 5);
        turning.add(frameTimes(e, kTurningFrames));
        resting.add(frameTimes(e));
        panel->getComponent<RewardController>()->exitReward();
    }
    state.counters["closed_p50_ms"] = closed.percentile(0.5);
    state.counters["closed_p99_ms"] = closed.percentile(0.99);
    state.counters["turning_p50_ms"] = turning.percentile(0.5);
    state.counters["turning_max_ms"] = turning.max();
    state.counters["resting_p50_ms"] = resting.percentile(0.5);
    state.counters["resting_p99_ms"] = resting.percentile(0.99);
}
BENCHMARK(BM_HomeFrameWithRewardPanel1080p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
