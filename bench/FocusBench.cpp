// The keyboard focus's cost on the card collection, the screen with the most buttons: a headless
// frame with the focus cue hidden (the navigator only waits for a key) and shown (it checks each
// frame that the focused button is still reachable), and one Tab press (every stop is found and
// ordered again).
#include <benchmark/benchmark.h>

#include <memory>

#include "SoloGameSetup.h"
#include "platform/ui/FocusNavigator.h"

namespace {

std::unique_ptr<engine::Engine> cardCollection() {
    auto e = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(), test::checkoutAssets());
    registerGameScenes(e->scenes());
    e->scenes().loadSceneNow("Cartes");
    for (int i = 0; i < 10; ++i) e->frame(bench::kFrame);
    return e;
}

void BM_CardsFrameFocusHidden(benchmark::State& state) {
    auto e = cardCollection();
    for (auto _ : state) e->frame(bench::kFrame);
}
BENCHMARK(BM_CardsFrameFocusHidden)->Unit(benchmark::kMicrosecond);

void BM_CardsFrameFocusShown(benchmark::State& state) {
    auto e = cardCollection();
    e->injectKey({engine::Key::Tab, true});
    e->frame(bench::kFrame);
    if (!e->focus().cueShown()) state.SkipWithError("the focus did not show");
    for (auto _ : state) e->frame(bench::kFrame);
}
BENCHMARK(BM_CardsFrameFocusShown)->Unit(benchmark::kMicrosecond);

void BM_CardsTabPress(benchmark::State& state) {
    auto e = cardCollection();
    auto scope = e->enter();
    for (auto _ : state) e->focus().keyDown(engine::Key::Tab);
}
BENCHMARK(BM_CardsTabPress)->Unit(benchmark::kMicrosecond);

}  // namespace
