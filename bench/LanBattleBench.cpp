// Two games meet for a local-network battle on loopback, each in its own headless engine at
// 60 frames a second: the game time from opening the battle to both players present (the
// network manager starts after 1 s and a joiner looks for a host every 0.4 s, so 1.4 s when the
// first beacon is heard in time).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "Samples.h"
#include "support/FreePort.h"
#include "support/TestAssets.h"

#include "battle/netplateau.h"
#include "network/MatchController.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/net/LanSession.h"
#include "platform/prefs/PreferencesStore.h"
#include "records/PersistentManagerScript.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<engine::Engine> device(bool host, std::uint16_t discoveryPort) {
    auto e = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(), test::checkoutAssets());
    auto scope = e->enter();
    registerGameScenes(e->scenes());
    e->prefs().setInt("nepl", 400);
    engine::LanSessionSettings& settings = engine::LanSession::current().settings;
    settings.networkPort = 0;
    settings.discoveryPort = discoveryPort;
    settings.broadcastAddress = "127.255.255.255";
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.startGameAsHost = host;
    record.playWithCards = false;
    e->scenes().loadSceneNow("localMultiGame");
    return e;
}

bool present(engine::Engine& e) {
    auto scope = e.enter();
    return MatchController::Instance && MatchController::Instance->playersArePresent;
}

void LanBattleMeeting(benchmark::State& state) {
    bench::Samples seconds;
    for (auto _ : state) {
        const std::uint16_t port = test::freeUdpPort();
        auto host = device(true, port);
        auto client = device(false, port);
        double elapsed = 0;
        while (!(present(*host) && present(*client))) {
            if (elapsed > 30) throw std::runtime_error("the two devices never met");
            host->frame(kFrame);
            client->frame(kFrame);
            elapsed += kFrame;
        }
        seconds.add(elapsed * 1000.0);
    }
    state.counters["present_p50_ms"] = seconds.percentile(0.5);
    state.counters["present_max_ms"] = seconds.max();
}
BENCHMARK(LanBattleMeeting)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
