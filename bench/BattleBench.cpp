// Costs of whole battles against the computer as a user plays them: every frame of a battle,
// start-up to the first frame, quitting, and the app's peak memory over a battle.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "BattlePhase.h"
#include "Samples.h"
#include "SoloGameSetup.h"
#include "platform/core/Time.h"
#include "support/TempFolder.h"

namespace {

using bench::kFrame;

constexpr std::array<std::uint32_t, 3> kSeeds{1, 2, 3};
// Game time played after GameOver: the win/lose dialog shows 2.5 s later and stays up.
constexpr double kEndSeconds = 6.0;
constexpr double kMaxBattleSeconds = 3600;

struct BattleLength {
    double gameSeconds = 0;  // from the scene's load to GameOver
    bool ended = false;
};

// Plays one battle from the scene's load to kEndSeconds after GameOver, timing each
// engine.frame (update and, when the backend draws, rendering) into the phase it starts in.
BattleLength playWholeBattle(engine::Engine& e, std::array<bench::Samples, bench::kPhaseCount>* phases) {
    const double start = engine::Time::timeAsDouble();
    BattleLength length;
    double endAt = kMaxBattleSeconds;
    while (engine::Time::timeAsDouble() - start < endAt) {
        const bench::BattlePhase phase = bench::battlePhase();
        const auto t0 = std::chrono::steady_clock::now();
        e.frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        if (phases)
            (*phases)[static_cast<std::size_t>(phase)].add(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (!length.ended && bench::over()) {
            length = {engine::Time::timeAsDouble() - start, true};
            endAt = length.gameSeconds + kEndSeconds;
        }
    }
    return length;
}

void report(benchmark::State& state, const std::string& name, const bench::Samples& frames) {
    state.counters[name + "_p50_ms"] = frames.percentile(0.50);
    state.counters[name + "_p99_ms"] = frames.percentile(0.99);
    state.counters[name + "_max_ms"] = frames.max();
    state.counters[name + "_frames"] = static_cast<double>(frames.size());
}

// Every frame of whole auto-played battles at the hard level, one per seed, pooled per phase
// (see BattlePhase.h) and reported as p50, p99 and max in ms; drawn or not by the backend given.
void measureWholeBattles(benchmark::State& state, bool rendered) {
    std::array<bench::Samples, bench::kPhaseCount> phases;
    double gameSeconds = 0, ended = 0;
    for (auto _ : state) {
        for (std::uint32_t seed : kSeeds) {
            auto e = bench::soloGame(seed, rendered ? bench::offscreenBackend(1920, 1080) : nullptr);
            const BattleLength length = playWholeBattle(*e, &phases);
            gameSeconds += length.gameSeconds;
            ended += length.ended ? 1 : 0;
        }
    }
    bench::Samples all;
    for (std::size_t p = 0; p < bench::kPhaseCount; ++p) {
        report(state, bench::kPhaseNames[p], phases[p]);
        all.add(phases[p]);
    }
    report(state, "all", all);
    state.counters["battles"] = static_cast<double>(kSeeds.size());
    state.counters["battles_ended"] = ended;
    state.counters["mean_battle_game_s"] = gameSeconds / static_cast<double>(kSeeds.size());
}

void BM_WholeBattleFramesHeadless(benchmark::State& state) { measureWholeBattles(state, false); }
BENCHMARK(BM_WholeBattleFramesHeadless)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeBattleFramesOffscreen1080p(benchmark::State& state) { measureWholeBattles(state, true); }
BENCHMARK(BM_WholeBattleFramesOffscreen1080p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kStartRuns = 10;

// Exec to the first frame of `scene` drawn offscreen (the app prints the steady clock then),
// and from that frame, where --frames 1 asks to quit, to the process's exit; each run with a
// fresh data folder and the machine's own audio. Reports medians and maxima over the runs.
void measureStartToFirstFrame(benchmark::State& state, const char* scene) {
    bench::Samples firstFrame, quit;
    int failures = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStartRuns; ++i) {
            const test::TempFolder data("kw-bench");
            const bench::AppRun run = bench::runApp(
                {"--offscreen", "--scene", scene, "--frames", "1", "--data-dir", data.path().string()}, true);
            if (run.exitCode != 0 || run.firstFrameSeconds <= 0) {
                ++failures;
                continue;
            }
            firstFrame.add((run.firstFrameSeconds - run.startSeconds) * 1000);
            quit.add((run.exitSeconds - run.firstFrameSeconds) * 1000);
        }
    }
    if (failures) state.SkipWithError("the app failed to start or did not report its first frame");
    state.counters["first_frame_p50_ms"] = firstFrame.percentile(0.5);
    state.counters["first_frame_max_ms"] = firstFrame.max();
    state.counters["quit_p50_ms"] = quit.percentile(0.5);
    state.counters["quit_max_ms"] = quit.max();
}

void BM_StartToFirstFrame(benchmark::State& state) { measureStartToFirstFrame(state, "SoloGame"); }
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same for the home screen, where the game starts.
void BM_StartToFirstFrameOfHome(benchmark::State& state) { measureStartToFirstFrame(state, "MainMenu"); }
BENCHMARK(BM_StartToFirstFrameOfHome)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

bool battleEnded(const std::filesystem::path& dataDir) {
    std::ifstream prefs(dataDir / "prefs.sqlite", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(prefs), std::istreambuf_iterator<char>()};
    return bytes.find("lastWinner") != std::string::npos;  // written at GameOver
}

// The app's peak resident memory (wait4's ru_maxrss) over a whole auto-played battle at the hard
// level (the first seed) drawn offscreen at 1920 x 1080, to the app's quit 6 s past GameOver with
// the win/lose dialog up, and no screenshot taken. The app plays it frame by frame as fast as it
// can (fixed 1/60 s frames); the saved winner proves the end.
void BM_WholeBattlePeakMemory(benchmark::State& state) {
    const std::uint32_t seed = kSeeds[0];  // one battle: drawn, a battle takes most of a minute
    bench::AppRun run;
    bool ended = false;
    for (auto _ : state) {
        const test::TempFolder data("kw-bench");
        run = bench::runApp(
            {"--offscreen", "--scene", "SoloGame", "--level", "2", "--autoplay", "--seed", std::to_string(seed),
             "--width", "1920", "--height", "1080", "--data-dir", data.path().string(), "--quit-after-battle"},
            false);
        ended = run.exitCode == 0 && battleEnded(data.path());
    }
    if (!ended) state.SkipWithError("the battle did not run to its end in the app");
    state.counters["peak_rss_MB"] = run.peakRssMb;
}
BENCHMARK(BM_WholeBattlePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
