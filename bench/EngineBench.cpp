// Engine costs: a battle-sized frame headless and drawn, delayed calls and timed sequences, the app's memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AppProcess.h"
#include "SoloGameSetup.h"
#include "support/TempFolder.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestAssets.h"

namespace {

std::unique_ptr<engine::Engine> makeEngine(std::unique_ptr<engine::Backend> backend = nullptr) {
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>();
    return std::make_unique<engine::Engine>(std::move(backend), test::checkoutAssets());
}

constexpr int kUnits = 12;
// Frames each way of a unit's back-and-forth: 0.5 x 0.25 units per second for half a second
// keeps every unit within its first cells, so its sensor contacts hold over any iteration count.
constexpr int kFramesEachWay = 30;

// 200 sprites with 200 sensor shapes, 12 of them on moving bodies: the size of a battle scene.
void buildBattleSizedScene(engine::Scene& s) {
    s.createObject("Main Camera").addComponent<engine::Camera>();
    for (int i = 0; i < 188; ++i) {
        auto& cell = s.createObject("cell" + std::to_string(i));
        cell.transform().setPosition({float(i % 14) - 7.0f, float(i / 14) * 0.5f - 4.0f, 5.0f});
        cell.addComponent<engine::SpriteRenderer>().setSprite("cell_a");
        auto& shape = cell.addComponent<engine::PolygonCollider2D>();
        shape.points = {{0.95f, 0}, {0, 0.45f}, {-0.95f, 0}, {0, -0.45f}};
    }
    for (int i = 0; i < kUnits; ++i) {
        auto& unit = s.createObject("unit" + std::to_string(i));
        unit.transform().setPosition({float(i) - 6.0f, 0.0f, 2.0f});
        unit.addComponent<engine::SpriteRenderer>().setSprite("unit_tank");
        unit.addComponent<engine::Rigidbody2D>().setVelocity({0.5f, 0.25f});
        unit.addComponent<engine::CircleCollider2D>().radius = 0.3f;
    }
}

// Turns every unit round, so the bodies go back and forth over the same cells.
void reverseUnits(std::vector<engine::Rigidbody2D*>& bodies) {
    for (engine::Rigidbody2D* body : bodies) body->setVelocity(body->velocity() * -1.0f);
}

// One frame of the battle-sized scene with its 12 bodies moving over their sensors for every
// iteration (they reverse every kFramesEachWay frames); headless, or drawn offscreen at 1920 x 1080
// by SDL's software renderer. Reports how far a unit strayed from its start (it must stay < 1).
void BM_BattleSizedFrame(benchmark::State& state, bool rendered) {
    auto engine = makeEngine(rendered ? bench::offscreenBackend(1920, 1080) : nullptr);
    engine->scenes().registerScene("Bench", buildBattleSizedScene);
    engine->scenes().loadSceneNow("Bench");
    std::vector<engine::Rigidbody2D*> bodies;
    for (int i = 0; i < kUnits; ++i)
        bodies.push_back(
            engine->scenes().activeScene().find("unit" + std::to_string(i))->getComponent<engine::Rigidbody2D>());
    for (int i = 0; i < kFramesEachWay / 2; ++i) engine->frame(1.0 / 60.0);  // warm: textures, first contacts
    reverseUnits(bodies);
    int frame = 0;
    for (auto _ : state) {
        engine->frame(1.0 / 60.0);
        if (++frame % kFramesEachWay == 0) reverseUnits(bodies);
    }
    float drift = 0;
    for (int i = 0; i < kUnits; ++i) {
        const auto p = bodies[static_cast<std::size_t>(i)]->transform().position();
        drift = std::max(drift, std::hypot(p.x - (float(i) - 6.0f), p.y));
    }
    state.counters["max_unit_drift"] = drift;
}
BENCHMARK_CAPTURE(BM_BattleSizedFrame, headless, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleSizedFrame, offscreen1080p, true)->Unit(benchmark::kMicrosecond);

struct Target : engine::Component {
    int calls = 0;
    void awake() override {
        bindInvokable("tick", [this] { ++calls; });
    }
    engine::Task waitOnce() { co_await engine::wait(0.0); }
};

// A scene holding one Target, loaded; returns the Target.
Target* loadTarget(engine::Engine& engine) {
    engine.scenes().registerScene("Bench", [](engine::Scene& s) { s.createObject("t").addComponent<Target>(); });
    engine.scenes().loadSceneNow("Bench");
    return engine.scenes().activeScene().find("t")->getComponent<Target>();
}

// Scheduling one delayed call and running it when due.
void BM_DelayedCall(benchmark::State& state) {
    auto engine = makeEngine();
    Target* t = loadTarget(*engine);
    auto& scheduler = engine->scheduler();
    double now = 0;
    long long frame = 0;
    for (auto _ : state) {
        t->invoke("tick", 0.0);
        scheduler.run(now += 0.01, ++frame);
    }
    benchmark::DoNotOptimize(t->calls);
}
BENCHMARK(BM_DelayedCall);

// Starting a timed sequence, suspending it on a wait and resuming it when due.
void BM_CoroutineWait(benchmark::State& state) {
    auto engine = makeEngine();
    Target* t = loadTarget(*engine);
    auto& scheduler = engine->scheduler();
    for (auto _ : state) {
        t->startCoroutine(t->waitOnce());
        engine::Time::state().frame += 1;
        scheduler.run(engine::Time::timeAsDouble(), engine::Time::frameCount());
    }
}
BENCHMARK(BM_CoroutineWait);

// Peak resident memory of the app showing a scene offscreen for 120 frames, in MB, with a fresh
// data folder and the machine's own audio.
void BM_AppResidentMemory(benchmark::State& state, const char* scene) {
    for (auto _ : state) {
        const test::TempFolder data("kw-bench");
        const bench::AppRun run = bench::runApp(
            {"--offscreen", "--scene", scene, "--frames", "120", "--data-dir", data.path().string()}, false);
        state.counters["peak_rss_MB"] = run.peakRssMb;
        state.counters["exit"] = run.exitCode;
    }
}
BENCHMARK_CAPTURE(BM_AppResidentMemory, showcase, "Showcase")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
