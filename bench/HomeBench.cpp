// The home screen with its decoration running: frame times drawn offscreen at 1920 x 1080 by
// SDL's software renderer, and the heap allocations per frame once the clouds' pools are warm,
// with the whole home and with the clouds alone (the decoration without its small battle).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "AllocationCount.h"
#include "Samples.h"
#include "SoloGameSetup.h"
#include "platform/prefs/PreferencesStore.h"
#include "scenes/HomeDecoration.h"
#include "services/quillmoorAds.h"
#include "ui/HomeManager.h"
#include "ui/ObjectPool.h"
#include "ui/ObjectUtil.h"

namespace {

using bench::kFrame;

constexpr double kWarmSeconds = 5;        // every picture rasterised, the first shots fired
constexpr double kPoolWarmSeconds = 900;  // clouds have crossed the sky and come back from their pools
constexpr int kMeasuredFrames = 60 * 30;

std::unique_ptr<engine::Engine> home(std::unique_ptr<engine::Backend> backend) {
    auto e = std::make_unique<engine::Engine>(std::move(backend), test::checkoutAssets());
    engine::Random::seed(3);
    registerGameScenes(e->scenes());
    e->scenes().registerScene("HomeClouds", [](engine::Scene&) {
        auto& camera = engine::createGameObject("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        addHomeDecoration();
    });
    return e;
}

void run(engine::Engine& e, double seconds) {
    for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) e.frame(kFrame);
}

std::size_t cloudInstances() {
    std::size_t n = 0;
    for (const auto& [name, pool] : *ObjectUtil::pools)
        if (pool) n += pool->poolInstances.size();
    return n;
}

// A returning player's home unless `firstRun`: then the consent question stands over it.
void measureFrames(benchmark::State& state, const char* scene, bool firstRun = false) {
    auto e = home(bench::offscreenBackend(1920, 1080));
    if (!firstRun) {
        e->prefs().setInt(HomeManager::_NEWPL, 400);
        e->prefs().setInt(quillmoorAds::kConsentKey, 0);
    }
    e->scenes().loadSceneNow(scene);
    run(*e, kWarmSeconds);
    bench::Samples ms;
    for (auto _ : state) {
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            e->frame(kFrame);
            ms.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["frame_p50_ms"] = ms.percentile(0.5);
    state.counters["frame_p99_ms"] = ms.percentile(0.99);
    state.counters["frame_max_ms"] = ms.max();
}

void BM_HomeFrameOffscreen1080p(benchmark::State& state) { measureFrames(state, "MainMenu"); }
BENCHMARK(BM_HomeFrameOffscreen1080p)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HomeFrameFirstRunOffscreen1080p(benchmark::State& state) { measureFrames(state, "MainMenu", true); }
BENCHMARK(BM_HomeFrameFirstRunOffscreen1080p)->Iterations(1)->Unit(benchmark::kMillisecond);

// The decoration alone, without the menu's controls over it.
void BM_HomeDecorationFrameOffscreen1080p(benchmark::State& state) { measureFrames(state, "HomeClouds"); }
BENCHMARK(BM_HomeDecorationFrameOffscreen1080p)->Iterations(1)->Unit(benchmark::kMillisecond);

// Allocations of warm frames over 30 s of game time: spawns, retirements and reuses included.
void measureAllocations(benchmark::State& state, const char* scene, bool withoutBattle) {
    auto e = home(std::make_unique<engine::HeadlessBackend>());
    e->scenes().loadSceneNow(scene);
    if (withoutBattle)
        if (auto* battle = e->scenes().activeScene().find("HomeBattle")) engine::destroy(*battle);
    run(*e, kPoolWarmSeconds);
    const std::size_t instancesBefore = cloudInstances();
    long long worst = 0, total = 0, frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const long long before = bench::allocationsSoFar();
            e->frame(kFrame);
            const long long made = bench::allocationsSoFar() - before;
            worst = std::max(worst, made);
            total += made;
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
    state.counters["allocs_worst_frame"] = static_cast<double>(worst);
    state.counters["cloud_instances"] = static_cast<double>(cloudInstances());
    state.counters["cloud_instances_added"] = static_cast<double>(cloudInstances() - instancesBefore);
}

void BM_HomeCloudPoolAllocations(benchmark::State& state) { measureAllocations(state, "HomeClouds", true); }
BENCHMARK(BM_HomeCloudPoolAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HomeFrameAllocationsHeadless(benchmark::State& state) { measureAllocations(state, "MainMenu", false); }
BENCHMARK(BM_HomeFrameAllocationsHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
