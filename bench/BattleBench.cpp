// Costs of a battle against the computer: a frame mid-battle, a whole battle, start-up, memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "SoloGameSetup.h"
#include "platform/core/Time.h"

namespace {

using bench::kFrame;
using bench::over;
using bench::playing;
using bench::soloGame;

void BM_SoloGameFrameMidBattle(benchmark::State& state) {
    auto e = soloGame(7);
    bench::playFor(*e, 30);  // 30 s in: shots, smoke, marks
    for (auto _ : state) e->frame(kFrame);
}
BENCHMARK(BM_SoloGameFrameMidBattle)->Unit(benchmark::kMicrosecond);

// The same moment drawn offscreen at 1920 x 1080 by SDL's software renderer.
void BM_SoloGameFrameOffscreen1080p(benchmark::State& state) {
    auto e = soloGame(7, bench::offscreenBackend(1920, 1080));
    bench::playFor(*e, 30);
    for (auto _ : state) e->frame(kFrame);
}
BENCHMARK(BM_SoloGameFrameOffscreen1080p)->Unit(benchmark::kMillisecond);

// From the start button to GameOver; reports how many times faster than the game time it ran.
void BM_WholeBattleHard(benchmark::State& state) {
    double speedup = 0, frames = 0, gameSeconds = 0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = soloGame(seed++);
        while (!playing()) e->frame(kFrame);
        const double t0 = engine::Time::timeAsDouble();
        const long long f0 = engine::Time::frameCount();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (!over() && engine::Time::timeAsDouble() - t0 < 3600) e->frame(kFrame);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds = engine::Time::timeAsDouble() - t0;
        frames = static_cast<double>(engine::Time::frameCount() - f0);
        speedup = gameSeconds / wall;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["game_s"] = gameSeconds;
    state.counters["x_realtime"] = speedup;
}
BENCHMARK(BM_WholeBattleHard)->Iterations(3)->Unit(benchmark::kMillisecond);

struct ChildRun {
    double wallSeconds;
    double peakRssMb;
    int exitCode;
};

ChildRun runApp(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{KW_APP_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(KW_APP_PATH, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Process start to the first rendered frame of "SoloGame", offscreen (the app quits after it).
void BM_StartToFirstFrame(benchmark::State& state) {
    ChildRun run{};
    for (auto _ : state)
        run = runApp({"--offscreen", "--scene", "SoloGame", "--frames", "1", "--data-dir", "/tmp/kw-bench-data"});
    state.counters["exit"] = run.exitCode;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory over 20 s of an auto-played battle, offscreen at 1920 x 1080.
void BM_BattleResidentMemory(benchmark::State& state) {
    ChildRun run{};
    for (auto _ : state)
        run = runApp({"--offscreen", "--scene", "SoloGame", "--level", "2", "--autoplay", "--width", "1920", "--height",
                      "1080", "--frames", "1200", "--data-dir", "/tmp/kw-bench-data"});
    state.counters["peak_rss_MB"] = run.peakRssMb;
    state.counters["exit"] = run.exitCode;
}
BENCHMARK(BM_BattleResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
