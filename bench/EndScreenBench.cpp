// Frame times of the end-of-match screen drawn offscreen by SDL's software renderer, during its
// count-up: a battle against the computer is played to its end, the win/lose dialog is closed as
// soon as it shows, and the frames of the next six seconds (recaps drawn, rewards and counters
// counting) are timed. Reports p50, p99 and the worst frame as counters. With KW_END_SHOTS set to
// a folder, it also saves the screen mid-count and at the end of the count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Samples.h"
#include "SoloGameSetup.h"
#include "platform/core/Time.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

using bench::kFrame;

constexpr double kBattleCap = 1800;  // game seconds: a battle that never ends still stops
constexpr double kCountUp = 6;       // the count-up, from the closed dialog to the last blink

bool resultShown() { return DialogWinLose::Instance && DialogWinLose::Instance->isVisible(); }

void saveShot(engine::Engine& e, int width, int height, const std::string& moment) {
    const char* folder = std::getenv("KW_END_SHOTS");
    if (!folder) return;
    const std::string name = "/end_" + std::to_string(width) + "x" + std::to_string(height) + "_" + moment + ".png";
    e.backend().renderer()->saveScreenshot(folder + name);
}

double timedFrame(engine::Engine& e) {
    const auto begin = std::chrono::steady_clock::now();
    e.frame(kFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// Frames of the count-up, and for comparison those of the second before it, under the result dialog.
struct Phases {
    bench::Samples dialog, countUp;
};

void countUpFrames(std::uint32_t seed, int width, int height, Phases& phases) {
    auto e = bench::soloGame(seed, bench::offscreenBackend(width, height));
    const double start = engine::Time::timeAsDouble();
    while (!resultShown() && engine::Time::timeAsDouble() - start < kBattleCap) e->frame(kFrame);
    if (!resultShown()) return;
    for (int f = 0; f < 60; ++f) phases.dialog.add(timedFrame(*e));
    DialogWinLose::Instance->Close();
    const double closed = engine::Time::timeAsDouble();
    bool midShot = false;
    while (engine::Time::timeAsDouble() - closed < kCountUp) {
        phases.countUp.add(timedFrame(*e));
        if (!midShot && engine::Time::timeAsDouble() - closed > 3.2) {
            saveShot(*e, width, height, "counting");
            midShot = true;
        }
    }
    saveShot(*e, width, height, "done");
}

void BM_EndScreenCountUp(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Phases phases;
    std::uint32_t seed = 1;
    for (auto _ : state) countUpFrames(seed++, width, height, phases);
    state.counters["frames"] = static_cast<double>(phases.countUp.size());
    state.counters["p50_ms"] = phases.countUp.percentile(0.5);
    state.counters["p99_ms"] = phases.countUp.percentile(0.99);
    state.counters["max_ms"] = phases.countUp.max();
    state.counters["dialog_p50_ms"] = phases.dialog.percentile(0.5);
}
BENCHMARK(BM_EndScreenCountUp)
    ->Args({1920, 1080})
    ->Args({1280, 720})
    ->Args({720, 1280})
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

}  // namespace
