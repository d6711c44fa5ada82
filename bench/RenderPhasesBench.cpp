// Frame times of whole battles drawn offscreen at 1920 x 1080 by SDL's software renderer, from the
// start of "SoloGame" to a few seconds past its end, split into battle frames and frames under a
// dialog. The spread matters here (a frame that misses its vsync shows), so it reports p50, p99
// and the worst frame of each phase as counters. With KW_RENDER_SHOTS set to a folder, it also
// saves a screenshot every kShotEvery frames of the first battle (every second under a dialog),
// to compare renderers by eye.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "SoloGameSetup.h"
#include "platform/core/Time.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRecup.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

using bench::kFrame;

constexpr double kBattleCap = 1800;  // game seconds: a battle that never ends still stops
constexpr double kAfterEnd = 4;      // game seconds drawn past the end, under the result dialog
constexpr long kShotEvery = 1500;

template <class D>
bool visible(const engine::InstanceSlot<D>& slot) {
    return slot && slot->isVisible();
}

bool dialogShown() {
    return visible(DialogWinLose::Instance) || visible(DialogIAplacing::Instance) || visible(DialogPostion::Instance) ||
           visible(DialogQuitGame::Instance) || visible(DialogRecup::Instance);
}

double percentile(std::vector<double>& ms, double p) {
    if (ms.empty()) return 0;
    const auto at = static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1) + 0.5);
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(at), ms.end());
    return ms[at];
}

void report(benchmark::State& state, const std::string& phase, std::vector<double>& ms) {
    state.counters[phase + "_n"] = static_cast<double>(ms.size());
    state.counters[phase + "_p50"] = percentile(ms, 0.5);
    state.counters[phase + "_p99"] = percentile(ms, 0.99);
    state.counters[phase + "_max"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

double timedFrame(engine::Engine& e, std::uint32_t seed) {
    const auto start = std::chrono::steady_clock::now();
    e.frame(kFrame);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const char* shots = std::getenv("KW_RENDER_SHOTS");
    const long long frame = engine::Time::frameCount();
    if (shots && seed == 1 && (frame % kShotEvery == 0 || (dialogShown() && frame % 60 == 0)))
        e.backend().renderer()->saveScreenshot(std::string(shots) + "/frame" + std::to_string(frame) + ".png");
    return ms;
}

// Frame times in milliseconds: all frames, those under a dialog, those of the last third of the battle.
struct Phases {
    std::vector<double> all, dialog, late;
};

void playWholeBattle(std::uint32_t seed, Phases& phases) {
    auto e = bench::soloGame(seed, bench::offscreenBackend(1920, 1080));
    std::vector<double> battle;
    const double start = engine::Time::timeAsDouble();
    while (!bench::over() && engine::Time::timeAsDouble() - start < kBattleCap) {
        const bool dialog = dialogShown();
        const double ms = timedFrame(*e, seed);
        (dialog ? phases.dialog : battle).push_back(ms);
        phases.all.push_back(ms);
    }
    const double end = engine::Time::timeAsDouble();
    while (engine::Time::timeAsDouble() - end < kAfterEnd) {
        const bool dialog = dialogShown();
        const double ms = timedFrame(*e, seed);
        if (dialog) phases.dialog.push_back(ms);
        phases.all.push_back(ms);
    }
    phases.late.insert(phases.late.end(), battle.begin() + static_cast<std::ptrdiff_t>(battle.size() * 2 / 3),
                       battle.end());
}

void BM_RenderWholeBattle1080p(benchmark::State& state) {
    Phases phases;
    std::uint32_t seed = 1;
    for (auto _ : state) playWholeBattle(seed++, phases);
    report(state, "all", phases.all);
    report(state, "dialog", phases.dialog);
    report(state, "late", phases.late);
}
BENCHMARK(BM_RenderWholeBattle1080p)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
