// What a cloud save costs the game's frames: a headless engine with a signed-in game-services
// client commits its record to a real kwservices (opened, then committed, as the game's save
// does) every few frames, and the same frames run without saves, in alternating rounds. The
// difference of the frames' total CPU time (this thread's, so that the machine's other work
// stays out), shared over the saves, is what one save adds to the frames; the socket work runs on
// the client's I/O thread, so the whole process's CPU time is given beside. Frames start 4 ms apart, so
// that a save spans about as many frames as in a running game, where its two round trips take
// less than one frame: run back to back, every frame of a save would poll its socket again.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Samples.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/gameservices/GameServices.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "support/KwservicesProcess.h"
#include "support/TempFolder.h"
#include "support/TestAssets.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::GameServices;
using engine::SavedGameRequestStatus;

constexpr double kFrame = 1.0 / 60.0;
constexpr auto kFramePeriod = std::chrono::milliseconds(4);
constexpr int kRounds = 6;            // with and without saves, alternating
constexpr int kFramesPerRound = 800;  // each
constexpr int kFramesPerSave = 8;     // a save starts when the last has finished and this many frames passed
constexpr const char* kSaveName = "QUILLMOORKWGAME";
constexpr const char* kRecord =
    "12&5&3&1&1&1&1&1250&4E9&340&6A7&75&159&0|1|4|6|9|12&VBL_1d|VTB_1d|TRUCK_1d|TANK_1d|RL_1d|CANNON_1d&"
    "R1C1|R3C4|R5C6|R7C2|R2C8|R8C5&0|1|0|1|0|1&12/24/2026 13:30:00&12/25/2026 08:00:00";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A headless engine with an empty scene and its preferences in a file, as the game's are (the
// client keeps its commits there until the server has them), its game-services client pointed
// at the server.
struct Device {
    test::TempFolder folder{"kw-services-bench"};
    std::unique_ptr<engine::Engine> engine =
        std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(), optionsIn(folder));
    GameServices* services = nullptr;

    static engine::EngineOptions optionsIn(const test::TempFolder& folder) {
        engine::EngineOptions options = test::checkoutAssets();
        options.prefsPath = (folder.path() / "prefs.sqlite").string();
        return options;
    }

    explicit Device(std::uint16_t port) {
        auto scope = engine->enter();
        engine->scenes().registerScene(
            "Empty", [](engine::Scene&) { engine::createGameObject("Main Camera").addComponent<engine::Camera>(); });
        engine->scenes().loadSceneNow("Empty");
        services = &GameServices::current();
        services->settings.endpointOverride = engine::GameServicesEndpoint{"127.0.0.1", port};
        services->InitializeInstance(engine->prefs());
        services->Activate();
    }

    void frame() { engine->frame(kFrame); }

    // Frames until `done` or 10 s of real time.
    void framesUntil(const std::function<bool()>& done, const char* what) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > deadline) throw std::runtime_error(what);
            frame();
        }
    }

    template <class T>
    T& control(const std::string& name) {
        auto scope = engine->enter();
        engine::GameObject* object = engine::GameObject::find(name);
        T* component = object ? object->getComponent<T>() : nullptr;
        if (!component) throw std::runtime_error("the sign-in sheet has no " + name);
        return *component;
    }

    // Through the sign-in sheet, as a new player creating an account.
    void signIn() {
        bool answered = false;
        bool success = false;
        {
            auto scope = engine->enter();
            services->Authenticate(false, [&](bool ok) {
                answered = true;
                success = ok;
            });
        }
        framesUntil(
            [&] {
                auto scope = engine->enter();
                return engine::GameObject::find("ServicesSignInCreate") != nullptr;
            },
            "the sign-in sheet did not open");
        control<engine::InputField>("ServicesSignInName").setText("bench player");
        control<engine::InputField>("ServicesSignInPassword").setText("bench-password");
        control<engine::Button>("ServicesSignInCreate").onClick.invoke();
        framesUntil([&] { return answered; }, "the sign-in did not answer");
        if (!success) throw std::runtime_error("the sign-in failed");
    }
};

// One save as the game makes it: open the saved game, then commit the record over it.
class Saver {
public:
    explicit Saver(GameServices& services) : services_(services) {}

    bool busy() const { return busy_; }
    int saved() const { return saved_; }
    int failed() const { return failed_; }

    void start() {
        busy_ = true;
        services_.OpenWithAutomaticConflictResolution(
            kSaveName, engine::DataSource::ReadCacheOrNetwork, engine::ConflictResolutionStrategy::UseLongestPlaytime,
            [this](SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
                if (status != SavedGameRequestStatus::Success) return finish(false);
                const std::string record = kRecord;
                services_.CommitUpdate(game, {}, std::vector<std::uint8_t>(record.begin(), record.end()),
                                       [this](SavedGameRequestStatus committed, const engine::SavedGameMetadata&) {
                                           finish(committed == SavedGameRequestStatus::Success);
                                       });
            });
    }

private:
    void finish(bool ok) {
        busy_ = false;
        ++(ok ? saved_ : failed_);
    }

    GameServices& services_;
    bool busy_ = false;
    int saved_ = 0;
    int failed_ = 0;
};

struct CpuTime {
    double frameMs = 0;  // the frame thread's
    double allMs = 0;    // the whole process's: the client's I/O thread too
};

// The frames of one round, each timed with the save started in it (the game starts its save from
// a delayed call inside a frame); the CPU time they took in all.
void runRound(Device& device, Saver* saver, bench::Samples& frames, CpuTime& cpu) {
    const double allStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    int sinceSave = kFramesPerSave;
    for (int i = 0; i < kFramesPerRound; ++i) {
        const auto start = Clock::now();
        const double cpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        if (saver && !saver->busy() && ++sinceSave >= kFramesPerSave) {
            auto scope = device.engine->enter();
            saver->start();
            sinceSave = 0;
        }
        device.frame();
        cpu.frameMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        frames.add(msSince(start));
        std::this_thread::sleep_until(start + kFramePeriod);
    }
    cpu.allMs += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - allStart;
}

void BM_CloudSaveFrameCost(benchmark::State& state) {
    test::KwservicesProcess server({"--hash-cost", "min"});
    if (!server.ready()) return state.SkipWithError("kwservices did not start");
    Device device(server.port());
    Saver saver(*device.services);
    try {
        device.signIn();
        saver.start();  // the first save creates the saved game: a warm-up outside the figures
        device.framesUntil([&] { return !saver.busy(); }, "the first save did not answer");
    } catch (const std::exception& error) {
        return state.SkipWithError(error.what());
    }
    bench::Samples with;
    bench::Samples without;
    CpuTime withCpu;
    CpuTime withoutCpu;
    const int savedBefore = saver.saved();
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            runRound(device, &saver, with, withCpu);
            runRound(device, nullptr, without, withoutCpu);
        }
    }
    device.framesUntil([&] { return !saver.busy(); }, "the last save did not answer");
    const int saves = saver.saved() - savedBefore;
    state.counters["saves"] = saves;
    state.counters["failed_saves"] = saver.failed();
    state.counters["added_ms_per_save"] = saves > 0 ? (withCpu.frameMs - withoutCpu.frameMs) / saves : 0;
    state.counters["added_process_ms_per_save"] = saves > 0 ? (withCpu.allMs - withoutCpu.allMs) / saves : 0;
    state.counters["frame_cpu_ms_idle"] = withoutCpu.frameMs / (kRounds * kFramesPerRound);
    state.counters["frame_p50_ms_saving"] = with.percentile(0.50);
    state.counters["frame_p99_ms_saving"] = with.percentile(0.99);
    state.counters["frame_max_ms_saving"] = with.max();
    state.counters["frame_p50_ms_idle"] = without.percentile(0.50);
    state.counters["frame_p99_ms_idle"] = without.percentile(0.99);
    state.counters["frame_max_ms_idle"] = without.max();
}
BENCHMARK(BM_CloudSaveFrameCost)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
