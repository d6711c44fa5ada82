// Engine costs: a battle-sized frame, delayed calls and timed sequences, the app's memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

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

std::unique_ptr<engine::Engine> makeEngine() {
    return std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(), test::checkoutAssets());
}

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
    for (int i = 0; i < 12; ++i) {
        auto& unit = s.createObject("unit" + std::to_string(i));
        unit.transform().setPosition({float(i) - 6.0f, 0.0f, 2.0f});
        unit.addComponent<engine::SpriteRenderer>().setSprite("unit_tank");
        unit.addComponent<engine::Rigidbody2D>().setVelocity({0.5f, 0.25f});
        unit.addComponent<engine::CircleCollider2D>().radius = 0.3f;
    }
}

void BM_BattleSizedFrame(benchmark::State& state) {
    auto engine = makeEngine();
    engine->scenes().registerScene("Bench", buildBattleSizedScene);
    engine->scenes().loadSceneNow("Bench");
    for (int i = 0; i < 10; ++i) engine->frame(1.0 / 60.0);
    for (auto _ : state) engine->frame(1.0 / 60.0);
}
BENCHMARK(BM_BattleSizedFrame)->Unit(benchmark::kMicrosecond);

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

// Peak resident memory of the app showing a scene offscreen through SDL, in MB.
void BM_AppResidentMemory(benchmark::State& state, const char* scene) {
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(KW_APP_PATH, KW_APP_PATH, "--offscreen", "--scene", scene, "--frames", "120", "--data-dir",
                  "/tmp/kw-bench-data", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["exit"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}
BENCHMARK_CAPTURE(BM_AppResidentMemory, showcase, "Showcase")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
