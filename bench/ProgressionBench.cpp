// The player store: crediting one match, its single save to the preferences file included
// (target: at most 1 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "scenes/PlayerStoreDefinition.h"
#include "support/TempFolder.h"
#include "support/TestAssets.h"

namespace {

void WinLoseWithItsSave(benchmark::State& state) {
    test::TempFolder folder("kw-progression-bench");
    engine::EngineOptions options = test::checkoutAssets();
    options.prefsPath = (folder.path() / "prefs.sqlite").string();
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>(), options);
    auto scope = engine.enter();
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    PlayerStoreDefinition::load().applyTo(store);
    PersistentManagerScript::get().IA_Level = 2;
    bool won = true;
    for (auto _ : state) {
        store.estDejaPasse = false;
        store.winLose(won, 6, "IA", false);
        won = !won;  // a win and a loss in turn keep the experience from growing without end
    }
    benchmark::DoNotOptimize(store.Exper());
}
BENCHMARK(WinLoseWithItsSave)->Unit(benchmark::kMicrosecond);

}  // namespace
