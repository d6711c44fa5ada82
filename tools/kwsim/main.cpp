// kwsim: plays whole battles of "SoloGame" headless, the computer against the auto-player, through
// the game's own scene and battle manager, and reports how they went. Each battle has its own
// engine and seed (the base seed plus its number), so the report is the same for a seed whatever
// the number of threads; only the timings differ.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "battle/AutoPlayer.h"
#include "battle/IaPlayer.h"
#include "battle/kwCase.h"
#include "battle/plateau.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/prefs/PreferencesStore.h"
#include "records/PersistentManagerScript.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxBattleSeconds = 7200;
constexpr int kCardsAllowed = 5;

struct Options {
    int games = 100;
    int level = 2;
    bool cards = false;
    std::uint32_t seed = 1;
    bool json = false;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
};

struct Battle {
    bool ended = false;
    bool computerWon = false;
    int winnerShots = 0;  // cells the winner fired at on the loser's board
    int cardsPlayed = 0;  // by both sides
    double gameSeconds = 0;
};

int attackedCells(const engine::OrderedMap<std::string, engine::Ref<kwCase>>& board) {
    int n = 0;
    for (const auto& [name, cell] : board) n += cell && cell->Attacked ? 1 : 0;
    return n;
}

Battle play(const Options& o, std::uint32_t seed) {
    engine::EngineOptions options;
    options.assetDir = KW_DEFAULT_ASSET_DIR;
    engine::Engine e(std::make_unique<engine::HeadlessBackend>(), options);
    auto scope = e.enter();
    engine::Random::seed(seed);
    registerGameScenes(e.scenes());
    PersistentManagerScript::get().IA_Level = o.level;
    PersistentManagerScript::get().playWithCards = o.cards;
    e.prefs().setInt("rkcoef", kCardsAllowed);
    e.scenes().loadSceneNow("SoloGame");
    engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    const std::size_t deck = IaPlayer::Instance ? IaPlayer::Instance->IaDeck.size() : 0;
    Battle b;
    const double start = engine::Time::timeAsDouble();
    while (engine::Time::timeAsDouble() - start < kMaxBattleSeconds) {
        e.frame(kFrame);
        const plateau* m = plateau::Instance.get();
        if (!m || m->gameState != gameStateEnum::GameOver) continue;
        b.ended = true;
        b.computerWon = m->totalP2UnitsLeft <= 0;
        b.winnerShots = attackedCells(b.computerWon ? m->cellsListJ1 : m->cellsListJ2);
        const std::size_t left = IaPlayer::Instance ? IaPlayer::Instance->IaDeck.size() : deck;
        b.cardsPlayed = static_cast<int>(deck - left) + (o.cards ? kCardsAllowed - m->currentCardsLeft : 0);
        break;
    }
    b.gameSeconds = engine::Time::timeAsDouble() - start;
    return b;
}

std::vector<Battle> playAll(const Options& o) {
    std::vector<Battle> battles(static_cast<std::size_t>(o.games));
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < o.games; i = next++)
            battles[static_cast<std::size_t>(i)] = play(o, o.seed + static_cast<std::uint32_t>(i));
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::min<unsigned>(o.threads, static_cast<unsigned>(o.games)); ++t)
        pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    return battles;
}

double median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

nlohmann::json report(const Options& o, const std::vector<Battle>& battles, double wallSeconds) {
    std::vector<int> shots;
    int won = 0, ended = 0, cards = 0;
    double gameSeconds = 0;
    for (const Battle& b : battles) {
        gameSeconds += b.gameSeconds;
        if (!b.ended) continue;
        ++ended;
        won += b.computerWon ? 1 : 0;
        cards += b.cardsPlayed;
        shots.push_back(b.winnerShots);
    }
    const double mean =
        shots.empty() ? 0 : std::accumulate(shots.begin(), shots.end(), 0.0) / static_cast<double>(shots.size());
    const double perSecond = wallSeconds > 0 ? static_cast<double>(o.games) / wallSeconds : 0;
    return {{"games", o.games},
            {"level", o.level},
            {"cards", o.cards},
            {"seed", o.seed},
            {"ended", ended},
            {"computer_win_rate", ended ? static_cast<double>(won) / ended : 0.0},
            {"mean_shots_to_win", mean},
            {"median_shots_to_win", median(shots)},
            {"cards_per_battle", ended ? static_cast<double>(cards) / ended : 0.0},
            {"threads", o.threads},
            {"battles_per_second", perSecond},
            {"battles_per_second_per_thread", perSecond / o.threads},
            {"game_time_ratio", wallSeconds > 0 ? gameSeconds / (wallSeconds * o.threads) : 0.0}};
}

}  // namespace

static int run(int argc, char** argv) {
    Options o;
    CLI::App cli{"kwsim: headless battles of the computer against the auto-player"};
    cli.add_option("--games", o.games, "Battles to play")->check(CLI::Range(1, 1000000));
    cli.add_option("--level", o.level, "Computer level: 0 easy, 1 normal, 2 hard")->check(CLI::Range(0, 2));
    cli.add_flag("--cards", o.cards, "Battles with cards");
    cli.add_option("--seed", o.seed, "Seed of the first battle (the next ones count up)");
    cli.add_option("--threads", o.threads, "Battles played at once (default: every core)")
        ->check(CLI::Range(1u, 1024u));
    cli.add_flag("--json", o.json, "Print one JSON object");
    CLI11_PARSE(cli, argc, argv);
    spdlog::set_level(spdlog::level::err);
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<Battle> battles = playAll(o);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const nlohmann::json r = report(o, battles, wall);
    if (o.json) {
        std::cout << r.dump() << "\n";
        return 0;
    }
    for (const auto& [key, value] : r.items()) std::cout << key << ": " << value << "\n";
    return 0;
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& ex) {
        std::cerr << "kwsim: " << ex.what() << "\n";
        return 1;
    }
}
