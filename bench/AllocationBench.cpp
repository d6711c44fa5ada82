// Heap allocations of a steady battle frame: the engine's own per-frame cost, headless and drawn
// offscreen. This executable replaces the global operator new to count every allocation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCount.h"
#include "SoloGameSetup.h"
#include "platform/core/Scene.h"

namespace {

std::atomic<long long> gAllocations{0};

void* allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

long long bench::allocationsSoFar() { return gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Player one's turn with the camera at rest: the battle waits for a tap and creates nothing.
bool waitingForTap() {
    const plateau* m = plateau::Instance.get();
    return m && m->gameState == gameStateEnum::Playing && m->playerTurn == playerTurnEnum::playerOne &&
           m->movingCamIncremt > 12 && !m->treatingAttack && m->CaseAttaquee.empty();
}

std::size_t objectCount(engine::Engine& e) {
    std::size_t n = 0;
    e.scenes().forEachScene([&n](engine::Scene& s) { n += s.objects().size(); });
    return n;
}

// 30 s into the battle the AutoPlayer stops; once the game waits for player one's tap and the
// last effects have gone, frames are steady. Reports the allocations of the worst and the
// average frame, and whether the game created or destroyed objects meanwhile.
void measureSteadyFrames(benchmark::State& state, std::unique_ptr<engine::Engine> e) {
    bench::playFor(*e, 30);
    if (auto* autoPlayer = e->scenes().activeScene().find("AutoPlayer")) autoPlayer->setActive(false);
    for (int i = 0; i < 60 * 60 && !waitingForTap(); ++i) e->frame(bench::kFrame);
    bench::playFor(*e, 5);
    if (!waitingForTap()) state.SkipWithError("the battle never waited for player one");
    const std::size_t objectsBefore = objectCount(*e);
    long long worst = 0, total = 0, frames = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load(std::memory_order_relaxed);
        e->frame(bench::kFrame);
        const long long made = gAllocations.load(std::memory_order_relaxed) - before;
        worst = std::max(worst, made);
        total += made;
        ++frames;
    }
    state.counters["allocs_worst_frame"] = static_cast<double>(worst);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
    state.counters["objects_changed"] = static_cast<double>(objectCount(*e) != objectsBefore);
}

void BM_SteadyBattleAllocationsHeadless(benchmark::State& state) { measureSteadyFrames(state, bench::soloGame(7)); }
BENCHMARK(BM_SteadyBattleAllocationsHeadless)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_SteadyBattleAllocationsOffscreen1080p(benchmark::State& state) {
    measureSteadyFrames(state, bench::soloGame(7, bench::offscreenBackend(1920, 1080)));
}
BENCHMARK(BM_SteadyBattleAllocationsOffscreen1080p)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
